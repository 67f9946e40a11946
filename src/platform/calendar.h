// The civil calendar (proleptic Gregorian) as day numbers: the one routine
// behind the virtual platform's date and keldrix-replay's --time check.
#pragma once

#include <cstdint>

namespace keldrix {

struct CivilDate {
  int year = 1970, month = 1, day = 1;
  bool operator==(const CivilDate&) const = default;
};

// Days since 1970-01-01 of `date` (negative before it). A day past the end
// of its month counts on into the next.
std::int64_t DayNumberOf(CivilDate date);

// The date of day number `dayNumber`.
CivilDate CivilDateOf(std::int64_t dayNumber);

// True when `date` names a day that exists (29 February only in leap years).
bool IsCalendarDate(CivilDate date);

}  // namespace keldrix
