// Where the pictures are read from: the data variable, a current folder of
// one's own pictures, the build tree's assets/, an installed share/keldrix.
#include "platform/picture_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/asset_fixture.h"

namespace keldrix {
namespace {

constexpr std::array<const char*, 2> kNames = {"SOLVE.BIN", "ACHELP.PSL"};

// A tree with a current folder, a build tree and an installed prefix.
struct Places {
  testing::TempAssetDir root;
  Places() {
    for (const char* folder : {"here", "build", "build/assets", "prefix", "prefix/bin",
                               "prefix/share", "prefix/share/keldrix"}) {
      root.MakeDirectory(folder);
    }
  }
  std::string Find(const char* dataVariable, const std::string& binary) const {
    return FindPictureFolder({dataVariable, root.Path("here"), root.Path(binary)}, kNames);
  }
};

TEST(PictureFolder, TheDataVariableWinsWhenSetAndNotEmpty) {
  Places places;
  places.root.Write("here/SOLVE.BIN", "x");
  EXPECT_EQ(places.Find("/somewhere/else", "build/keldrix"), "/somewhere/else");
  EXPECT_EQ(places.Find("", "build/keldrix"), "");  // empty: as if unset
}

TEST(PictureFolder, TheCurrentFolderWinsWhenItHoldsAnyPicture) {
  Places places;
  places.root.Write("build/assets/SOLVE.BIN", "x");
  places.root.Write("here/ACHELP.PSL", "x");
  EXPECT_EQ(places.Find(nullptr, "build/keldrix"), "");
}

TEST(PictureFolder, EmptyFilesAndFoldersOfAPictureNameDoNotCount) {
  Places places;
  places.root.Write("build/assets/ACHELP.PSL", "x");
  places.root.Write("here/SOLVE.BIN", "");  // left behind by an earlier start
  places.root.MakeDirectory("here/ACHELP.PSL");
  EXPECT_EQ(places.Find(nullptr, "build/keldrix"), places.root.Path("build") + "/assets");
}

TEST(PictureFolder, AnInstalledBinaryFindsShareBesideItsBin) {
  Places places;
  places.root.Write("prefix/share/keldrix/SOLVE.BIN", "x");
  EXPECT_EQ(places.Find(nullptr, "prefix/bin/keldrix"),
            places.root.Path("prefix/bin") + "/../share/keldrix");
}

TEST(PictureFolder, WithoutPicturesAnywhereTheCurrentFolderIsUsed) {
  Places places;
  EXPECT_EQ(places.Find(nullptr, "prefix/bin/keldrix"), "");
  EXPECT_EQ(FindPictureFolder({nullptr, places.root.Path("here"), ""}, kNames), "");
}

TEST(PictureFolder, PathsInTheCurrentFolderAreBareNames) {
  EXPECT_EQ(PathInFolder("", "SOLVE.BIN"), "SOLVE.BIN");
  EXPECT_EQ(PathInFolder("/usr/share/keldrix", "SOLVE.BIN"), "/usr/share/keldrix/SOLVE.BIN");
}

TEST(PictureFolder, TheExecutablePathIsThisTestBinary) {
  const std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "test_platform");
}

}  // namespace
}  // namespace keldrix
