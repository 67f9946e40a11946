// Day numbers and dates: fixed points worked out by hand, leap years by the
// century rules, and a round trip over four centuries of days.
#include "platform/calendar.h"

#include <gtest/gtest.h>

namespace keldrix {
namespace {

TEST(Calendar, DayNumbersOfKnownDates) {
  struct Case {
    CivilDate date;
    std::int64_t dayNumber;
  };
  const Case cases[] = {
      {{1970, 1, 1}, 0},     {{1969, 12, 31}, -1},  {{1970, 3, 1}, 59},
      {{2000, 3, 1}, 11017}, {{2026, 1, 5}, 20458}, {{1600, 1, 1}, -135140},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumberOf(c.date), c.dayNumber) << c.date.year << "-" << c.date.month;
    EXPECT_EQ(CivilDateOf(c.dayNumber), c.date) << c.dayNumber;
  }
}

TEST(Calendar, OnlyRealDaysAreCalendarDates) {
  EXPECT_TRUE(IsCalendarDate({2024, 2, 29}));
  EXPECT_TRUE(IsCalendarDate({2000, 2, 29}));
  EXPECT_FALSE(IsCalendarDate({1900, 2, 29}));
  EXPECT_FALSE(IsCalendarDate({2026, 2, 29}));
  EXPECT_TRUE(IsCalendarDate({2026, 12, 31}));
  EXPECT_FALSE(IsCalendarDate({2026, 4, 31}));
  EXPECT_FALSE(IsCalendarDate({2026, 13, 1}));
  EXPECT_FALSE(IsCalendarDate({2026, 0, 10}));
  EXPECT_FALSE(IsCalendarDate({2026, 1, 0}));
}

TEST(Calendar, EveryDayOfFourCenturiesComesBack) {
  CivilDate previous = CivilDateOf(-1);
  for (std::int64_t day = 0; day < 146097; ++day) {
    const CivilDate date = CivilDateOf(day);
    ASSERT_EQ(DayNumberOf(date), day);
    ASSERT_TRUE(IsCalendarDate(date));
    // Each date follows the one before: the next day, or the first of a month.
    const bool nextDay = date.day == previous.day + 1 && date.month == previous.month;
    ASSERT_TRUE(nextDay || date.day == 1) << day;
    previous = date;
  }
}

}  // namespace
}  // namespace keldrix
