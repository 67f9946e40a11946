// Long use of the program: thousands of hand-overs between screens must
// leave the stack exactly as deep as a few do, because no screen calls the
// next one. The depth is measured at every call the program makes into
// the platform; it prints as a figure for the resource notes too.
#include <gtest/gtest.h>

#include <iostream>

#include "flow_support.h"

namespace keldrix::testing {
namespace {

std::string Repeated(const std::string& piece, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += piece;
  return script;
}

// Main menu -> circuit menu -> main menu, `trips` times.
std::string MenuRoundTrips(int trips) {
  return Repeated("19", trips) + "<snap>";
}

// One conversion, then `repeats` Repeats of it from the navigation prompt.
std::string ConversionRepeats(int repeats) {
  return "21470<Enter>470<Enter>" + Repeated("R470<Enter>470<Enter>", repeats) + "<snap>";
}

class LongUse : public ::testing::Test {};

TEST_F(LongUse, TenThousandMenuRoundTripsKeepTheStackFlat) {
  const Flow few = RunFlow(MenuRoundTrips(100));
  const Flow many = RunFlow(MenuRoundTrips(10'000));
  ASSERT_EQ(many.snaps.size(), 1u);
  EXPECT_EQ(many.run.end, VirtualRunEnd::ScriptUsedUp);
  EXPECT_EQ(TextOf(many.snaps[0], 6, 30, 22), " AC CIRCUIT SOLUTIONS ");
  EXPECT_EQ(many.run.deepestStackBytes, few.run.deepestStackBytes);
  std::cout << "[ figures ] stack depth, menu round trips: 100 -> " << few.run.deepestStackBytes
            << " bytes, 10000 -> " << many.run.deepestStackBytes << " bytes\n";
}

TEST_F(LongUse, TenThousandRepeatsKeepTheStackFlat) {
  const Flow few = RunFlow(ConversionRepeats(100));
  const Flow many = RunFlow(ConversionRepeats(10'000));
  ASSERT_EQ(many.snaps.size(), 1u);
  EXPECT_EQ(many.run.end, VirtualRunEnd::ScriptUsedUp);
  EXPECT_EQ(TextOf(many.snaps[0], 25, 8, 1), "R");  // back at the prompt after the last one
  EXPECT_EQ(many.run.deepestStackBytes, few.run.deepestStackBytes);
  std::cout << "[ figures ] stack depth, conversion repeats: 100 -> " << few.run.deepestStackBytes
            << " bytes, 10000 -> " << many.run.deepestStackBytes << " bytes\n";
}

}  // namespace
}  // namespace keldrix::testing
