// The memory store of pictures reads as a file on disk would: from any
// position, short at the end, a missing file created empty, and each
// opening a picture of the file as it stood then.
#include "platform/memory_assets.h"

#include <gtest/gtest.h>

#include <string>

namespace keldrix {
namespace {

std::string ReadUpTo(AssetFile& file, int count) {
  std::string bytes(static_cast<std::size_t>(count), '\0');
  bytes.resize(static_cast<std::size_t>(file.Read(bytes.data(), count)));
  return bytes;
}

TEST(MemoryAssets, ReadsFromAnyPositionAndShortAtTheEnd) {
  MemoryAssets assets;
  assets.Put("A.BIN", "abcdef");
  auto file = assets.Open("A.BIN");
  EXPECT_EQ(ReadUpTo(*file, 4), "abcd");
  EXPECT_EQ(ReadUpTo(*file, 4), "ef");
  EXPECT_EQ(ReadUpTo(*file, 4), "");
  ASSERT_TRUE(file->Seek(1));
  EXPECT_EQ(ReadUpTo(*file, 2), "bc");
  ASSERT_TRUE(file->Seek(100));  // past the end: allowed, reads nothing
  EXPECT_EQ(ReadUpTo(*file, 2), "");
  EXPECT_FALSE(file->Seek(-1));
}

TEST(MemoryAssets, AMissingFileIsCreatedEmpty) {
  MemoryAssets assets;
  EXPECT_FALSE(assets.Contains("NONE.PSL"));
  auto file = assets.Open("NONE.PSL");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadUpTo(*file, 10), "");
  ASSERT_NE(assets.Find("NONE.PSL"), nullptr);
  EXPECT_EQ(*assets.Find("NONE.PSL"), "");
}

TEST(MemoryAssets, AnOpenFileKeepsTheBytesItWasOpenedWith) {
  MemoryAssets assets;
  assets.Put("A.BIN", "old");
  auto file = assets.Open("A.BIN");
  assets.Put("A.BIN", "new");
  EXPECT_EQ(ReadUpTo(*file, 3), "old");
  EXPECT_EQ(ReadUpTo(*assets.Open("A.BIN"), 3), "new");
}

}  // namespace
}  // namespace keldrix
