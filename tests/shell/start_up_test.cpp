// Start-up and the title sequence: the files read and their order, what a
// missing file leaves behind, the colour scheme of each display kind, the
// hidden cursor, and the title screen as it stands before the main menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow_support.h"
#include "shell/title_sequence.h"

namespace keldrix::testing {
namespace {

TEST(StartProgram, ReadsTheSevenFilesInOrderAndReachesTheMainMenu) {
  const Flow flow = RunFlow("");
  const std::vector<std::string> inOrder = {"SOLVE.BIN",    "KELDRIX.BIN", "COMPLEX.BIN",
                                            "COMPLEX2.BIN", "KELDRI.BIN",  "KELDRIX.PSL",
                                            "ACHELP.PSL"};
  EXPECT_EQ(flow.run.openedAssets, inOrder);
  EXPECT_EQ(flow.run.end, VirtualRunEnd::ScriptUsedUp);
  EXPECT_EQ(CellOf(flow.run.finalScreen, 1, 1), kMainMenuImageCell);
  EXPECT_EQ(TextOf(flow.run.finalScreen, 6, 30, 22), " AC CIRCUIT SOLUTIONS ");
  EXPECT_FALSE(flow.run.finalScreen.cursorVisible);
}

TEST(StartProgram, MissingFilesAreLeftEmptyAndDrawBlack) {
  MemoryAssets none;
  VirtualRunOptions options;
  options.assets = &none;
  const Flow flow = RunFlow("", options);
  for (const char* name : kPictureFileNames) {
    ASSERT_NE(none.Find(name), nullptr) << name;
    EXPECT_EQ(*none.Find(name), "") << name;
  }
  // The menu stands over a black picture of character 0.
  EXPECT_EQ(CellOf(flow.run.finalScreen, 1, 1), 0);
  EXPECT_EQ(CellOf(flow.run.finalScreen, 25, 80), 0);
  EXPECT_EQ(TextOf(flow.run.finalScreen, 8, 30, 15), "[1] AC Circuits");
}

TEST(PrepareProgram, ChoosesTheSchemeOfTheDisplayAndHidesTheCursor) {
  for (const bool monochrome : {false, true}) {
    MemoryAssets none;
    VirtualPlatform platform({}, monochrome);
    platform.UseAssets(&none);
    ProgramState state(platform);
    state.console.SetCursorShape(true, {6, 7});
    PrepareProgram(state);
    EXPECT_EQ(TextAttrOf(state.scheme.formulaLine), monochrome ? 0x70 : 0x40);
    EXPECT_EQ(TextAttrOf(state.scheme.navigationKeyLetter), monochrome ? 15 : 124);
    EXPECT_FALSE(state.console.screen().cursorVisible);
    EXPECT_EQ(state.screenRows, 25);
    EXPECT_EQ(state.screenCells, 2000);
    EXPECT_TRUE(state.steps.RecoveryInstalled());
  }
}

TEST(ShowTitleSequence, LeavesTheBoxAndSixLinesOverTheTitlePicture) {
  ShellFixture fixture;
  ShowTitleSequence(*fixture.state);
  const ScreenState& screen = fixture.screen();

  EXPECT_EQ(CellOf(screen, 1, 1), kTitleImageCell);
  EXPECT_EQ(CellOf(screen, 25, 80), kTitleImageCell);
  // The single red frame one cell outside rows 9-15, columns 27-54.
  EXPECT_EQ(CellOf(screen, 8, 26), MakeCellWord(0xDA, 0x04));
  EXPECT_EQ(CellOf(screen, 16, 55), MakeCellWord(0xD9, 0x04));

  int clicks = 0;
  for (const TitleLine& line : kTitleLines) {
    const int length = static_cast<int>(line.text.size());
    const int from = 41 - length / 2;  // the left half ends in column 40
    EXPECT_EQ(TextOf(screen, line.row, from, length), std::string(line.text)) << line.row;
    EXPECT_TRUE(AttributeIs(screen, line.row, from, length, 0x0E)) << line.row;
    clicks += length / 2;
  }
  // One 600 Hz click per step of each line, all before any chime: foreground.
  int tones = 0;
  for (const RecordedTone& tone : fixture.platform.Tones()) {
    if (tone.hertz != 600) continue;
    ++tones;
    EXPECT_EQ(tone.mode, ToneMode::Foreground);
  }
  EXPECT_EQ(tones, clicks);
}

}  // namespace
}  // namespace keldrix::testing
