// Opening asset files: a missing file is created empty (never through a
// symbolic link, with the mode the umask leaves), every file is opened for
// reading alone, a read-only one still reads, and nothing that is not a
// regular file yields bytes, hangs or crashes.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/posix_asset_file.h"
#include "support/asset_fixture.h"

namespace keldrix {
namespace {

using testing::ChildResult;
using testing::TempAssetDir;

TEST(AssetFileTest, MissingFileIsCreatedEmpty) {
  TempAssetDir dir;
  auto file = OpenPosixAsset(dir.Path("SOLVE.BIN"));
  ASSERT_NE(file, nullptr);
  char buffer[8] = {};
  EXPECT_EQ(file->Read(buffer, 8), 0);
  struct stat info {};
  ASSERT_EQ(::lstat(dir.Path("SOLVE.BIN").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_size, 0);
  // The next start finds the empty file and opens it like any other.
  file = OpenPosixAsset(dir.Path("SOLVE.BIN"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Read(buffer, 8), 0);
}

TEST(AssetFileTest, CreatedFileTakesItsModeFromTheUmask) {
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    TempAssetDir dir;
    const mode_t before = ::umask(mask);
    const bool opened = OpenPosixAsset(dir.Path("KELDRI.BIN")) != nullptr;
    ::umask(before);
    ASSERT_TRUE(opened);
    struct stat info {};
    ASSERT_EQ(::stat(dir.Path("KELDRI.BIN").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
  }
}

// The kernel reports on every close whether the file had been open for
// writing; none of the opens may have been, whether the asset is there, is
// a link to another file, or is missing and created.
TEST(AssetFileTest, EveryFileIsOpenedForReadingOnly) {
  TempAssetDir dir;
  dir.Write("SOLVE.BIN", testing::RandomBytes(64));
  dir.Write("TARGET", testing::RandomBytes(64));
  std::filesystem::create_symlink(dir.Path("TARGET"), dir.Path("ACHELP.PSL"));
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0) GTEST_SKIP() << "no inotify here";
  ASSERT_GE(::inotify_add_watch(watch, dir.Path("").c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE), 0);
  for (const char* name : {"SOLVE.BIN", "ACHELP.PSL", "COMPLEX.BIN"}) {
    auto file = OpenPosixAsset(dir.Path(name));
    ASSERT_NE(file, nullptr) << name;
    char buffer[64] = {};
    EXPECT_EQ(file->Read(buffer, 64), std::string(name) == "COMPLEX.BIN" ? 0 : 64) << name;
  }
  std::map<std::string, int> readOnlyCloses;
  alignas(inotify_event) char events[4096];
  const ssize_t length = ::read(watch, events, sizeof events);
  ::close(watch);
  ASSERT_GT(length, 0);
  for (ssize_t at = 0; at < length;) {
    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
    EXPECT_EQ(event->mask & IN_CLOSE_WRITE, 0u) << event->name << " was open for writing";
    if ((event->mask & IN_CLOSE_NOWRITE) != 0) ++readOnlyCloses[event->name];
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
  }
  // The link's opens are reported on the file it leads to.
  const std::map<std::string, int> expected = {{"SOLVE.BIN", 1}, {"TARGET", 1}, {"COMPLEX.BIN", 1}};
  EXPECT_EQ(readOnlyCloses, expected);
}

TEST(AssetFileTest, DanglingLinkIsNotFollowedWhenCreating) {
  TempAssetDir dir;
  dir.MakeDanglingLink("KELDRIX.PSL", "elsewhere");
  auto file = OpenPosixAsset(dir.Path("KELDRIX.PSL"));
  if (file) {
    char buffer[8] = {};
    EXPECT_LE(file->Read(buffer, 8), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path("elsewhere")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("KELDRIX.PSL")));
}

TEST(AssetFileTest, ReadsSeeksAndShortReads) {
  TempAssetDir dir;
  const std::string bytes = testing::RandomBytes(700);
  dir.Write("A.BIN", bytes);
  auto file = OpenPosixAsset(dir.Path("A.BIN"));
  ASSERT_NE(file, nullptr);
  std::string buffer(1000, '\0');
  ASSERT_TRUE(file->Seek(100));
  EXPECT_EQ(file->Read(buffer.data(), 1000), 600);
  EXPECT_EQ(buffer.substr(0, 600), bytes.substr(100));
  EXPECT_EQ(file->Read(buffer.data(), 10), 0);  // at the end
  ASSERT_TRUE(file->Seek(5000));                // past the end: nothing there
  EXPECT_EQ(file->Read(buffer.data(), 10), 0);
}

TEST(AssetFileTest, NonRegularFilesReadAsNothing) {
  TempAssetDir dir;
  dir.MakeDirectory("COMPLEX.BIN");
  dir.MakeFifo("COMPLEX2.BIN");  // opening must not wait for a writer
  for (const char* name : {"COMPLEX.BIN", "COMPLEX2.BIN"}) {
    SCOPED_TRACE(name);
    auto file = OpenPosixAsset(dir.Path(name));
    if (!file) continue;
    char buffer[16] = {};
    EXPECT_FALSE(file->Seek(3735));
    EXPECT_EQ(file->Read(buffer, 16), -1);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("COMPLEX.BIN")));
}

TEST(AssetFileTest, PermissionsDecideWhatCanBeRead) {
  TempAssetDir dir;
  const std::string bytes = testing::RandomBytes(64);
  dir.Write("WRITEONLY.BIN", bytes, 0222);
  dir.Write("NOACCESS.BIN", bytes, 0000);
  dir.Write("READONLY.BIN", bytes, 0444);
  const ChildResult result = testing::RunWithoutPrivileges([&] {
    char buffer[64] = {};
    auto writeOnly = OpenPosixAsset(dir.Path("WRITEONLY.BIN"));
    const bool writeOnlyReadsNothing = !writeOnly || writeOnly->Read(buffer, 64) == -1;
    const bool noAccess = OpenPosixAsset(dir.Path("NOACCESS.BIN")) == nullptr;
    auto readOnly = OpenPosixAsset(dir.Path("READONLY.BIN"));
    const bool readOnlyReads =
        readOnly && readOnly->Read(buffer, 64) == 64 && std::string(buffer, 64) == bytes;
    return writeOnlyReadsNothing && noAccess && readOnlyReads;
  });
  if (result == ChildResult::CannotDropRights) GTEST_SKIP() << "cannot run as an ordinary user";
  EXPECT_EQ(result, ChildResult::Passed);
  // Opening changed neither the files nor their modes.
  EXPECT_EQ(std::filesystem::file_size(dir.Path("WRITEONLY.BIN")), 64u);
  EXPECT_EQ(std::filesystem::status(dir.Path("READONLY.BIN")).permissions(),
            std::filesystem::perms(0444));
}

}  // namespace
}  // namespace keldrix
