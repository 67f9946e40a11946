// Day numbers by eras of 400 years (146097 days), which repeat exactly; the
// year is counted from March so that the leap day ends it.
#include "platform/calendar.h"

namespace keldrix {
namespace {

constexpr std::int64_t kDaysPerEra = 146097;
constexpr std::int64_t kDaysFromEraStartTo1970 = 719468;  // 0000-03-01 to 1970-01-01

}  // namespace

std::int64_t DayNumberOf(CivilDate date) {
  // January and February belong to the year that began the March before: 2024-02-29 falls in year
  // 2023.
  const int year = date.year - (date.month <= 2);
  // Division truncates toward zero, so negative years are shifted to round down: year -1 gives era
  // -1 and yearOfEra 399.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = static_cast<int>(year - era * 400);
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61, 92.
  const int dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * kDaysPerEra + dayOfEra - kDaysFromEraStartTo1970;
}

CivilDate CivilDateOf(std::int64_t dayNumber) {
  dayNumber += kDaysFromEraStartTo1970;
  const std::int64_t era =
      (dayNumber >= 0 ? dayNumber : dayNumber - (kDaysPerEra - 1)) / kDaysPerEra;
  const int dayOfEra = static_cast<int>(dayNumber - era * kDaysPerEra);
  // Removes the leap days before dividing. On the era's last day, 146096, the final term keeps the
  // result at 399 instead of 400.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int monthFromMarch = (5 * dayOfYear + 2) / 153;
  CivilDate date;
  date.day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  date.month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2));
  return date;
}

bool IsCalendarDate(CivilDate date) {
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return false;
  // 30 February 2023 comes back as 2 March, so it is refused.
  return CivilDateOf(DayNumberOf(date)) == date;
}

}  // namespace keldrix
