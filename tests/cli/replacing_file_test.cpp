// Files the command line writes: put in place only once complete, the old
// one untouched by a run that ends before, and special files, links and
// permissions as the user would expect.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/front/command_line.h"
#include "cli/front/output_sink.h"
#include "support/temporary_folder.h"

namespace keldrix::cli {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::size_t EntriesIn(const testing::TemporaryFolder& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.root())) {
    ++count;
  }
  return count;
}

TEST(ReplacingFile, TheOldFileStaysUntilTheNewOneIsComplete) {
  const testing::TemporaryFolder folder;
  const std::string path = folder.Path("chart.svg");
  Put(path, "old chart");
  ::chmod(path.c_str(), 0640);
  {
    ReplacingFileSink file(path);
    file.Write(std::string(200000, 'x'));  // more than the sink holds back
    file.Flush();
    EXPECT_EQ(Contents(path), "old chart");
    EXPECT_EQ(EntriesIn(folder), 2u);  // the old file and the one being written
  }  // ended without Commit: as an exception or a failed write would
  EXPECT_EQ(Contents(path), "old chart");
  EXPECT_EQ(EntriesIn(folder), 1u);

  ReplaceFileWith(path, "new chart");
  EXPECT_EQ(Contents(path), "new chart");
  EXPECT_EQ(EntriesIn(folder), 1u);
  struct stat found {};
  ASSERT_EQ(::stat(path.c_str(), &found), 0);
  EXPECT_EQ(found.st_mode & 07777, 0640u);  // the replaced file's permissions kept

  ReplaceFileWith(folder.Path("new.svg"), "first");  // a file not there before
  EXPECT_EQ(Contents(folder.Path("new.svg")), "first");
}

TEST(ReplacingFile, LinksAreFollowedAndSpecialFilesWrittenInPlace) {
  const testing::TemporaryFolder folder;
  Put(folder.Path("target.svg"), "old");
  std::filesystem::create_symlink("target.svg", folder.Path("link.svg"));
  ReplaceFileWith(folder.Path("link.svg"), "through the link");
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link.svg")));
  EXPECT_EQ(Contents(folder.Path("target.svg")), "through the link");

  // /dev/null is written, never replaced by a file of that name.
  ReplaceFileWith("/dev/null", "discarded");
  struct stat found {};
  ASSERT_EQ(::stat("/dev/null", &found), 0);
  EXPECT_TRUE(S_ISCHR(found.st_mode));
}

TEST(ReplacingFile, AFolderThatCannotBeWrittenIsAWriteFailure) {
  EXPECT_THROW(ReplaceFileWith("/nonexistent-folder/chart.svg", "x"), WriteFailed);
  const testing::TemporaryFolder folder;
  Put(folder.Path("chart.svg"), "old");
  // A folder in place of the file: the rename fails, the folder stays.
  std::filesystem::create_directory(folder.Path("taken.svg"));
  Put(folder.Path("taken.svg/inside"), "kept");
  EXPECT_THROW(ReplaceFileWith(folder.Path("taken.svg"), "x"), WriteFailed);
  EXPECT_EQ(Contents(folder.Path("taken.svg/inside")), "kept");
  EXPECT_EQ(EntriesIn(folder), 2u);  // no unfinished file left beside them
}

TEST(ReplacingFile, ACommandThatRefusesLeavesTheOldSvg) {
  const testing::TemporaryFolder folder;
  const std::string path = folder.Path("chart.svg");
  Put(path, "old chart");
  // tolerance makes its file before the runs; a run refused after that
  // point, or a sweep whose chart cannot be written, must not touch it.
  const CommandOutcome refused =
      RunCommandLine({"tolerance", "series-rlc", "R=1k±5%", "L=.47", "C=1u", "V=10", "F=1k",
                      "--plot", "NOPE", "--svg", path},
                     Surroundings{});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(Contents(path), "old chart");
  const CommandOutcome drawn =
      RunCommandLine({"tolerance", "series-rlc", "R=1k±5%", "L=.47", "C=1u", "V=10", "F=1k",
                      "--runs", "1000", "--plot", "I", "--svg", path},
                     Surroundings{});
  EXPECT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_EQ(Contents(path).rfind("<?xml", 0), 0u);
  EXPECT_EQ(EntriesIn(folder), 1u);
}

}  // namespace
}  // namespace keldrix::cli
