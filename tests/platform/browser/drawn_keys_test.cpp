// Taps and the field's key row, read from screens the program really
// draws: the main menu, the circuit menu, the data entry of a series RLC
// circuit and its results, run on the virtual platform over the committed
// pictures.
#include "platform/browser/drawn_keys.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/pc_scan_codes.h"
#include "shell/virtual_run.h"
#include "support/committed_assets.h"

namespace keldrix {
namespace {

ScreenState ScreenAfter(const char* script) {
  MemoryAssets assets = testing::CommittedAssets(KELDRIX_SOURCE_DIR);
  VirtualRunOptions options;
  options.assets = &assets;
  return RunOnVirtualPlatform(ParseReplayScript(script).events, options).finalScreen;
}

// The 1-based column where `text` (UTF-8) starts on `row`, or 0.
int ColumnOf(const ScreenState& screen, int row, const char* text) {
  std::string line;
  for (int column = 0; column < kScreenColumnCount; ++column) {
    line.push_back(static_cast<char>(CharacterOf(
        screen.cells[static_cast<std::size_t>((row - 1) * kScreenColumnCount + column)])));
  }
  const std::size_t at = line.find(Cp437FromUtf8(text));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

struct Tap {
  int row;
  const char* on;  // the drawn text tapped
  int offset;      // cells into it
  std::string key;
};

void ExpectTaps(const char* script, std::initializer_list<Tap> taps) {
  const ScreenState screen = ScreenAfter(script);
  for (const Tap& tap : taps) {
    const int column = ColumnOf(screen, tap.row, tap.on);
    ASSERT_NE(column, 0) << tap.on << " not on row " << tap.row;
    EXPECT_EQ(KeyOfTap(screen, tap.row, column + tap.offset), tap.key)
        << script << ": " << tap.on << " + " << tap.offset;
  }
}

TEST(DrawnKeys, TapsOnTheMenusChoicesPressTheirKeys) {
  ExpectTaps("", {
                     {8, "[1] AC Circuits", 0, "1"},
                     {8, "[1] AC Circuits", 14, "1"},  // its last letter
                     {9, "[2] Complex Numbers", 8, "2"},
                     {10, "[3] Return to System", 19, "3"},
                     {8, "[1] AC Circuits", -2, ""},  // the window's margin
                     {6, "AC CIRCUIT SOLUTIONS", 3, ""},
                     {12, "Select Response", 2, ""},
                     {12, "[_]", 1, ""},  // the answer's echo is no choice
                     {24, "Press <F1> for Help", 6, ExtendedKey(scan::kF1)},
                 });
  ExpectTaps("1", {
                      {7, "[1] - Series RL Circuit", 20, "1"},
                      {10, "[4] - Series RLC Circuit", 12, "4"},
                      {15, "[9] - Return to Main Menu", 0, "9"},
                  });
}

TEST(DrawnKeys, TapsOnPressAnyKeyAndTheNavigationBar) {
  const char* entered = "14100<Enter>10m<Enter>1u<Enter>10<Enter>1k<Enter>";
  ExpectTaps(entered, {{25, "Press any key to continue", 10, " "},
                       {25, "Press any key to continue", -1, ""}});
  const std::string results = std::string(entered) + " ";
  ExpectTaps(results.c_str(), {
                                  {25, "[R]epeat", 4, "R"},
                                  {25, "[L]ast menu", 9, "L"},
                                  {25, "[M]ain menu", 0, "M"},
                                  {25, "[E]xit", 5, "E"},
                                  {13, "Impedance", 0, ""},
                              });
}

TEST(DrawnKeys, TheOpenFieldOffersItsPromptsMultiplierLetters) {
  struct Case {
    const char* script;  // up to the field
    std::optional<std::string> letters;
  };
  const Case cases[] = {
      {"", std::nullopt},                                  // the main menu: no field open
      {"14", "kM"},                                        // Resistance in Ω, kΩ, MΩ
      {"14100<Enter>", "um"},                              // Inductance in uH, mH, H
      {"14100<Enter>10m<Enter>", "up"},                    // Capacitance in µF, pF: µ is typed u
      {"14100<Enter>10m<Enter>1u<Enter>", ""},             // Voltage in Volts (600 max
      {"14100<Enter>10m<Enter>1u<Enter>10<Enter>", "kM"},  // Frequency Hz, kHz, MHz
      {"21", ""},                                          // Resistance (R): the prompt lists none
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldMultiplierLetters(ScreenAfter(c.script)), c.letters) << c.script;
  }
}

}  // namespace
}  // namespace keldrix
