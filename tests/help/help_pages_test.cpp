// The full-screen help pages: the right picture of the help library, the
// rotating key hint on row 24 and the key that ends the page.
#include "help/help_pages.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace keldrix {
namespace {

using testing::AttributeIs;
using testing::HelpPageMarker;
using testing::ScreenFixture;
using testing::Snapshots;
using testing::TextAt;

class HelpPages : public ::testing::TestWithParam<int> {};

TEST_P(HelpPages, DrawsThePageAndRotatesTheHintUntilAKey) {
  const int page = GetParam();
  ScreenFixture f;
  Snapshots snaps(f.platform);
  FastPrint(f.console, "left over", {25, 1}, 0x07);
  // A first look as the page appears, a second after a third of a second
  // (the hint steps every 0.1 s), then the key that ends the page.
  f.platform.AppendSnap();
  f.platform.AppendWait(6);
  f.platform.AppendSnap();
  f.Type("5");
  ShowHelpPage(f.context, static_cast<HelpPage>(page));

  EXPECT_TRUE(f.platform.ScriptDone()) << "the page must use up its one key";
  ASSERT_EQ(snaps.screens.size(), 2u);
  const ScreenState& first = snaps.screens[0];
  const std::string marker(1, HelpPageMarker(page));
  // The whole screen, row 25 included, comes from the page's picture.
  EXPECT_EQ(TextAt(first, 1, 1, 1), marker);
  EXPECT_EQ(TextAt(first, 25, 1, 80), std::string(80, marker[0]));
  EXPECT_EQ(TextAt(first, 24, 1, 23), std::string(23, marker[0]));
  EXPECT_EQ(TextAt(first, 24, 57, 24), std::string(24, marker[0]));
  // The hint, unrotated, yellow on black in columns 24 to 56.
  EXPECT_EQ(TextAt(first, 24, 24, 33), "Press any key to continue...     ");
  EXPECT_TRUE(AttributeIs(first, 24, 24, 33, 0x0E));

  // Later the hint has turned left in place by a few characters.
  const std::string hint = "Press any key to continue...     ";
  const std::string later = TextAt(snaps.screens[1], 24, 24, 33);
  bool rotated = false;
  for (std::size_t k = 1; k < hint.size(); ++k) {
    rotated = rotated || later == hint.substr(k) + hint.substr(0, k);
  }
  EXPECT_TRUE(rotated) << later;
}

INSTANTIATE_TEST_SUITE_P(AllThree, HelpPages, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace keldrix
