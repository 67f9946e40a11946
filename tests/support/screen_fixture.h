// A whole screen on the virtual platform for the screen tests: console,
// step runner with the error recovery the shell installs (the error line on
// row 25 for a second, counted here), marked pictures and a colour scheme.
//
// The pictures are filled with marker cells, so a test can tell which
// library picture a screen drew: each schematic is twelve runs of 34 cells
// and each full-screen picture 25 runs of 80, all of one character.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/virtual_platform.h"
#include "support/pc_colours.h"
#include "support/screen_text.h"
#include "toolkit/fast_print.h"
#include "toolkit/screen_context.h"
#include "toolkit/waits.h"

namespace keldrix::testing {

inline const std::string kErrorLine = " You have created an ERROR!  Please enter data again. ";

// Writes a picture of `rows` runs of `width` cells of `cell` at word `first`.
inline void PlaceMarkerPicture(ScreenLibrary& library, int first, int rows, int width,
                               CellWord cell) {
  for (int row = 0; row < rows; ++row) {
    const int word = first + 3 * row;
    library.words[word - 1] = kRunMarker;
    library.words[word] = static_cast<std::uint16_t>(width);
    library.words[word + 1] = cell;
  }
}

// The marker character of each picture the screens draw.
inline constexpr int kSchematicWords[] = {2, 244, 486, 728, 979, 1257, 1535, 1809};
inline char SchematicMarker(int kindNumber) {
  return static_cast<char>('a' + kindNumber - 1);
}
inline constexpr int kComplexMenuPictureWord = 3772;
inline constexpr char kComplexMenuMarker = 'Q';
inline constexpr int kHelpPageWords[] = {2, 1307, 2225};
inline char HelpPageMarker(int page) {
  return static_cast<char>('1' + page);
}

struct ScreenFixture {
  VirtualPlatform platform;
  TextConsole console{platform};
  StepRunner steps;
  std::unique_ptr<Pictures> pictures = std::make_unique<Pictures>();
  ColourScheme scheme = ChooseColourScheme(false);
  ScreenContext context{console, steps, *pictures, scheme};
  int faults = 0;

  ScreenFixture() {
    for (int kind = 1; kind <= 8; ++kind) {
      PlaceMarkerPicture(pictures->mainLibrary, kSchematicWords[kind - 1], 12, 34,
                         MakeCellWord(SchematicMarker(kind), 0x02));
    }
    PlaceMarkerPicture(pictures->mainLibrary, kComplexMenuPictureWord, 25, 80,
                       MakeCellWord(kComplexMenuMarker, 0x31));
    for (int page = 0; page < 3; ++page) {
      PlaceMarkerPicture(pictures->helpLibrary, kHelpPageWords[page], 25, 80,
                         MakeCellWord(HelpPageMarker(page), 0x17));
    }
    steps.InstallRecovery([this](const Fault&) {
      ++faults;
      PrintAt(console, 25, 14, testing::ColoursOf(15, 0), kErrorLine);
      WaitSeconds(console, 1);
    });
  }

  // Keys: each byte of `keys` one key; "\r" is Enter.
  void Type(const std::string& keys) { platform.AppendKeys(keys); }
  void TypeUtf8(const std::string& keys) { platform.AppendKeys(Cp437FromUtf8(keys)); }
};

// Takes a copy of the screen at the next <snap> of the script.
struct Snapshots {
  std::vector<ScreenState> screens;
  explicit Snapshots(VirtualPlatform& platform) {
    platform.OnSnap([this](const ScreenState& screen) { screens.push_back(screen); });
  }
};

}  // namespace keldrix::testing
