// keldrix-replay as other tools use it: the exact output format, the
// options, and the exit status of each way a run can end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow_support.h"

namespace keldrix::testing {
namespace {

struct ReplayResult {
  int status = -1;
  std::vector<std::string> lines;
};

// Runs the built tool in the current directory with `script` on its input.
ReplayResult Replay(const std::string& arguments, const std::string& script) {
  WriteFile("script.txt", script);
  const std::string command = std::string("'") + KELDRIX_BINARY_DIR + "/keldrix-replay' " +
                              arguments + " < script.txt > out.txt 2> err.txt";
  ReplayResult result;
  const int raw = std::system(command.c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream out("out.txt");
  for (std::string line; std::getline(out, line);) result.lines.push_back(line);
  return result;
}

std::size_t CodePoints(const std::string& utf8) {
  std::size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

bool IsDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A number with exactly three decimals, such as 0.050.
bool IsThreeDecimals(const std::string& text) {
  const std::size_t point = text.find('.');
  return point != std::string::npos && IsDigits(text.substr(0, point)) &&
         text.size() == point + 4 && IsDigits(text.substr(point + 1));
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The indices of the "-- screen N" lines.
std::vector<std::size_t> ScreenStarts(const std::vector<std::string>& lines) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("-- screen ", 0) == 0) starts.push_back(i);
  }
  return starts;
}

class ReplayTool : public ::testing::Test {
 protected:
  void SetUp() override { WriteMarkedAssets(); }
  WorkingFolder directory_{"keldrix-shell"};
};

TEST_F(ReplayTool, PrintsEachScreenWithItsBlocksThenTheSounds) {
  const ReplayResult result = Replay("--attrs --cursor --sounds", "<snap>");
  ASSERT_EQ(result.status, 0);
  const std::vector<std::string>& lines = result.lines;
  ASSERT_EQ(ScreenStarts(lines), (std::vector<std::size_t>{0, 53}));
  for (std::size_t start : {0u, 53u}) {
    EXPECT_EQ(lines[start], "-- screen " + std::to_string(start == 0 ? 1 : 2));
    for (std::size_t row = 1; row <= 25; ++row) {
      EXPECT_EQ(CodePoints(lines[start + row]), 80u) << start + row;
    }
    EXPECT_EQ(lines[start + 26], "-- attrs");
    for (std::size_t row = 27; row <= 51; ++row) {
      const std::string& hex = lines[start + row];
      EXPECT_TRUE(hex.size() == 160 &&
                  hex.find_first_not_of("0123456789abcdef") == std::string::npos)
          << hex;
    }
  }
  // Row 6 of the main menu: its title in glyphs, red on cyan (34) over the
  // picture's 1e; the cursor where the last write left it, hidden.
  EXPECT_NE(lines[6].find("│   AC CIRCUIT SOLUTIONS  │"), std::string::npos) << lines[6];
  EXPECT_NE(lines[5].find("╒═"), std::string::npos);
  EXPECT_EQ(lines[26 + 6].substr(0, 2), "1e");
  EXPECT_EQ(lines[26 + 6].substr(2 * 29, 2), "34");
  const std::vector<std::string> cursor = Words(lines[52]);
  ASSERT_EQ(cursor.size(), 5u) << lines[52];
  EXPECT_EQ(cursor[0] + cursor[1], "--cursor");
  EXPECT_TRUE(IsDigits(cursor[2]) && IsDigits(cursor[3])) << lines[52];
  EXPECT_EQ(cursor[4], "hidden");

  ASSERT_GT(lines.size(), 107u);
  EXPECT_EQ(lines[106], "-- sounds");
  for (std::size_t i = 107; i < lines.size(); ++i) {
    const std::vector<std::string> tone = Words(lines[i]);
    ASSERT_EQ(tone.size(), 4u) << lines[i];
    EXPECT_TRUE(IsThreeDecimals(tone[0]) && IsDigits(tone[1]) && IsThreeDecimals(tone[2]))
        << lines[i];
    EXPECT_TRUE(tone[3] == "fg" || tone[3] == "bg") << lines[i];
  }
  // The title's first click: a silence of 0.05 ticks, then 600 Hz, in
  // foreground mode.
  EXPECT_EQ(lines[107].substr(lines[107].find(' ')), " 0 0.050 fg");
  EXPECT_EQ(lines[108].substr(lines[108].find(' ')), " 600 0.050 fg");
}

TEST_F(ReplayTool, NumbersTheSnapsAndPrintsTheFinalScreenOnceMore) {
  const ReplayResult result = Replay("", "<snap>1<snap>");
  EXPECT_EQ(result.status, 0);
  const std::vector<std::size_t> starts = ScreenStarts(result.lines);
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(result.lines[starts[2]], "-- screen 3");
  EXPECT_EQ(result.lines.size(), 3 * 26u);  // no blocks without options
  // The last snap and the end of the run show the same circuit menu.
  for (std::size_t row = 1; row <= 25; ++row) {
    EXPECT_EQ(result.lines[starts[1] + row], result.lines[starts[2] + row]);
  }
}

TEST_F(ReplayTool, StartTimeSetsTheDateAndTheClock) {
  const ReplayResult result = Replay("--time '1995-12-10 13:45:10'", "<wait 19>");
  ASSERT_EQ(result.status, 0);
  ASSERT_EQ(result.lines.size(), 26u);
  const std::string& row22 = result.lines[22];
  EXPECT_NE(row22.find("╡ December 10, 1995 ╞"), std::string::npos) << row22;
  const std::size_t clock = row22.find("╡ 1:45:");
  ASSERT_NE(clock, std::string::npos) << row22;
  EXPECT_TRUE(IsDigits(row22.substr(clock + 9, 2))) << row22;  // the tee is 3 bytes
  EXPECT_EQ(row22.substr(clock + 11, 8), "  PM ╞") << row22;
}

TEST_F(ReplayTool, ExitStatusTellsHowTheRunEnded) {
  struct Case {
    const char* arguments;
    const char* script;
    int status;
  };
  for (const Case& c :
       {Case{"", "3", 0}, Case{"--mono", "", 0}, Case{"--bogus", "", 2}, Case{"extra", "", 2},
        Case{"", "<Nope>", 2}, Case{"", "<F1", 2}, Case{"--time", "", 2},
        Case{"--time '2026-02-30 10:00:00'", "", 2}, Case{"--time '2026-01-05 24:00:00'", "", 2},
        Case{"--time=2024-02-29T10:00:00", "", 2}, Case{"--time=2024-02-29\\ 10:00:00", "", 0}}) {
    EXPECT_EQ(Replay(c.arguments, c.script).status, c.status) << c.arguments << " " << c.script;
  }
}

}  // namespace
}  // namespace keldrix::testing
