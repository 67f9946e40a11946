// Whole-flow support for the shell tests: marked asset files in a private
// working directory, a run of the program from a script, and readers for
// the cells of a screen.
//
// Each picture of the marked assets is filled with one character in one
// attribute, so a test can tell which file or library picture a screen was
// painted from.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/memory_assets.h"
#include "platform/replay_script.h"
#include "platform/screen_state.h"
#include "platform/virtual_platform.h"
#include "shell/program_state.h"
#include "shell/start_program.h"
#include "shell/virtual_run.h"
#include "support/screen_text.h"
#include "support/temporary_folder.h"
#include "toolkit/screen_library.h"

namespace keldrix::testing {

// The marker cell of each image file ...
inline constexpr CellWord kMainMenuImageCell = MakeCellWord('S', 0x1E);
inline constexpr CellWord kCircuitMenuImageCell = MakeCellWord('K', 0x2E);
inline constexpr CellWord kComplexMenuImageCell = MakeCellWord('C', 0x3E);
inline constexpr CellWord kComplexScreenImageCell = MakeCellWord('D', 0x4E);
inline constexpr CellWord kTitleImageCell = MakeCellWord('T', 0x5E);
// ... and of each full-screen library picture.
inline constexpr CellWord kMainMenuPictureCell = MakeCellWord('m', 0x17);
inline constexpr CellWord kCircuitMenuPictureCell = MakeCellWord('k', 0x27);
inline constexpr CellWord kComplexMenuPictureCell = MakeCellWord('c', 0x37);
inline constexpr CellWord kHelpPageCells[] = {MakeCellWord('1', 0x47), MakeCellWord('2', 0x57),
                                              MakeCellWord('3', 0x67)};

inline void AppendWord(std::string& bytes, CellWord word) {
  bytes += static_cast<char>(word & 0xFF);
  bytes += static_cast<char>(word >> 8);
}

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string MarkedImage(CellWord cell) {
  std::string bytes;
  for (int i = 0; i < kScreenCellCount; ++i) AppendWord(bytes, cell);
  return bytes;
}

// A full-screen picture: 25 runs of 80 cells from word `first`.
inline void PlaceScreenPicture(std::vector<CellWord>& words, int first, CellWord cell) {
  for (int row = 0; row < kScreenRowCount; ++row) {
    words[first - 1 + 3 * row] = kRunMarker;
    words[first + 3 * row] = kScreenColumnCount;
    words[first + 1 + 3 * row] = cell;
  }
}

inline std::string LibraryBytes(const std::vector<CellWord>& words) {
  std::string bytes(kLibraryHeaderBytes, '\0');
  for (CellWord word : words) AppendWord(bytes, word);
  return bytes;
}

// The seven picture files with marked pictures, under the program's names.
inline MemoryAssets MarkedAssets() {
  MemoryAssets assets;
  assets.Put(kMainMenuImageFile, MarkedImage(kMainMenuImageCell));
  assets.Put(kCircuitMenuImageFile, MarkedImage(kCircuitMenuImageCell));
  assets.Put(kComplexMenuImageFile, MarkedImage(kComplexMenuImageCell));
  assets.Put(kComplexScreenImageFile, MarkedImage(kComplexScreenImageCell));
  assets.Put(kTitleImageFile, MarkedImage(kTitleImageCell));
  std::vector<CellWord> main(kLibraryWordCount, 0);
  PlaceScreenPicture(main, 2132, kMainMenuPictureCell);
  PlaceScreenPicture(main, 3078, kCircuitMenuPictureCell);
  PlaceScreenPicture(main, 3772, kComplexMenuPictureCell);
  assets.Put(kMainLibraryFile, LibraryBytes(main));
  std::vector<CellWord> help(kLibraryWordCount, 0);
  PlaceScreenPicture(help, 2, kHelpPageCells[0]);
  PlaceScreenPicture(help, 1307, kHelpPageCells[1]);
  PlaceScreenPicture(help, 2225, kHelpPageCells[2]);
  assets.Put(kHelpLibraryFile, LibraryBytes(help));
  return assets;
}

// The marked picture files in the current directory, for keldrix-replay,
// which reads the disk.
inline void WriteMarkedAssets() {
  const MemoryAssets assets = MarkedAssets();
  for (const char* name : kPictureFileNames) WriteFile(name, *assets.Find(name));
}

struct Flow {
  VirtualRun run;
  std::vector<ScreenState> snaps;
};

// Runs the whole program from `script` (keldrix-replay's script language)
// over the pictures in `options.assets`, the marked ones when none are given.
inline Flow RunFlow(const std::string& script, VirtualRunOptions options = {}) {
  const ParsedScript parsed = ParseReplayScript(script);
  EXPECT_EQ(parsed.error, "") << script;
  Flow flow;
  MemoryAssets marked = MarkedAssets();
  if (options.assets == nullptr) options.assets = &marked;
  options.onSnap = [&flow](const ScreenState& screen) { flow.snaps.push_back(screen); };
  flow.run = RunOnVirtualPlatform(parsed.events, options);
  return flow;
}

// The program's state on a fresh virtual platform, started up from the
// marked assets (everything before the title sequence), for driving one
// screen at a time.
struct ShellFixture {
  explicit ShellFixture(bool monochrome = false) : platform({}, monochrome) {
    platform.UseAssets(&assets);
    PrepareProgram(*state);
  }
  MemoryAssets assets = MarkedAssets();
  VirtualPlatform platform;
  std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>(platform);

  void Type(const std::string& script) {
    const ParsedScript parsed = ParseReplayScript(script);
    ASSERT_EQ(parsed.error, "") << script;
    platform.AppendEvents(parsed.events);
  }
  const ScreenState& screen() const { return state->console.screen(); }
  int TonesOf(int hertz) const {
    int count = 0;
    for (const RecordedTone& tone : platform.Tones()) count += tone.hertz == hertz;
    return count;
  }
};

inline std::string Cp437(const char* utf8) {
  return Cp437FromUtf8(utf8);
}

}  // namespace keldrix::testing
