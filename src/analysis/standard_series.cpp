// The tables of preferred values and the search for a value's neighbours.
#include "analysis/standard_series.h"

#include <array>
#include <cctype>
#include <cmath>

namespace keldrix::analysis {
namespace {

// Turns a positive value into nearby preferred values of a chosen series. Each table holds one
// decade as whole numbers, and NeighbouringValues repeats it over all decades as one numbered
// sequence, finds the given value's place there and reads off the values around it. NearestValue
// asks it for one value on each side and picks between them. The search relies on each table being
// ascending and staying within a single decade, since only then does the sequence rise from one
// position to the next.
constexpr std::array<int, 6> kE6 = {10, 15, 22, 33, 47, 68};
constexpr std::array<int, 12> kE12 = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr std::array<int, 24> kE24 = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                      33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr std::array<int, 48> kE48 = {100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                                      178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                                      316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                                      562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};
constexpr std::array<int, 96> kE96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
constexpr std::array<int, 192> kE192 = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123,
    124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152,
    154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189,
    191, 193, 196, 198, 200, 203, 205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234,
    237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271, 274, 277, 280, 284, 287, 291,
    294, 298, 301, 305, 309, 312, 316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357, 361,
    365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442, 448,
    453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556,
    562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673, 681, 690,
    698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

// Indexed by the enumerator's value, so the order must match StandardSeries. The names must stay
// in capitals, because SeriesOfName converts only the caller's text.
constexpr std::array<std::string_view, 6> kNames = {"E6", "E12", "E24", "E48", "E96", "E192"};

// The scale of a table's whole numbers: 10 for the two-digit series, 100
// for the three-digit ones.
int DigitsScale(StandardSeries series) {
  // Relies on the enumerators running from E6 to E192, with the two-digit series before E48.
  return series >= StandardSeries::E48 ? 100 : 10;
}

}  // namespace

std::string_view SeriesName(StandardSeries series) {
  return kNames[static_cast<std::size_t>(series)];
}

std::optional<StandardSeries> SeriesOfName(std::string_view name) {
  for (std::size_t k = 0; k < kNames.size(); ++k) {
    const std::string_view known = kNames[k];
    // Equal lengths are required first, which keeps known[c] in range and stops "E1" from matching
    // "E12".
    bool same = known.size() == name.size();
    for (std::size_t c = 0; same && c < name.size(); ++c) {
      // toupper is undefined for negative values other than EOF, which a plain char can hold,
      // hence the cast.
      same = std::toupper(static_cast<unsigned char>(name[c])) == known[c];
    }
    if (same) return static_cast<StandardSeries>(k);
  }
  return std::nullopt;
}

std::span<const int> SeriesDigits(StandardSeries series) {
  switch (series) {
    case StandardSeries::E6:
      return kE6;
    case StandardSeries::E12:
      return kE12;
    case StandardSeries::E24:
      return kE24;
    case StandardSeries::E48:
      return kE48;
    case StandardSeries::E96:
      return kE96;
    case StandardSeries::E192:
      break;
  }
  return kE192;
}

std::vector<double> NeighbouringValues(StandardSeries series, double value, int each) {
  std::vector<double> found;
  // Written as !(value > 0) so that NaN is turned away too; log10 below needs a positive, finite
  // value.
  if (!(value > 0) || !std::isfinite(value) || each <= 0) return found;
  const std::span<const int> digits = SeriesDigits(series);
  const int count = static_cast<int>(digits.size());
  const double scale = DigitsScale(series);
  // The series as one ascending sequence over all decades: position
  // decade * count + k stands for digits[k] / scale * 10^decade.
  auto at = [&](long position) {
    // Division rounding down, where C++ rounds toward zero. With 12 values, position -1 gives
    // decade -1 and k = 11, which is 0.82 in E12; position -12 gives decade -1 and k = 0, which is
    // 0.10.
    const long decade = position >= 0 ? position / count : -((-position - 1) / count) - 1;
    const long k = position - decade * count;
    // Whole digits times a power of ten, so that 4.7e-6 reads back as the
    // same double as the text "4.7u".
    const int exponent = static_cast<int>(decade) - (scale == 10 ? 1 : 2);
    const double digitsValue = digits[static_cast<std::size_t>(k)];
    // Negative powers are divided by, since 10^7 is exact in a double and 10^-7 is not: 4.7e-6
    // becomes 47 / 10^7, rounded once.
    return exponent >= 0 ? digitsValue * std::pow(10.0, exponent)
                         : digitsValue / std::pow(10.0, -exponent);
  };
  // floor matters below 1: for 0.05 the logarithm is about -1.3 and the decade is -2, where
  // truncation would give -1.
  const long decade = static_cast<long>(std::floor(std::log10(value)));
  // Starts at the decade's first value. For 50 in E12 that is position 12 (10), and the second
  // loop climbs to position 20 (47), as the next value, 56, is too large.
  long position = decade * count;
  // log10 can be one off at an exact power of ten: step to the last value
  // at or below the given one.
  while (at(position) > value) --position;
  while (at(position + 1) <= value) ++position;
  // Yields 2 * each values, the lower half ending at position itself: for 50 in E12 with each = 2,
  // they are 39, 47, 56 and 68.
  for (long p = position - each + 1; p <= position + each; ++p) found.push_back(at(p));
  return found;
}

double NearestValue(StandardSeries series, double value) {
  const std::vector<double> around = NeighbouringValues(series, value, 1);
  // A zero, negative or non-finite value has no neighbours and comes back unchanged.
  if (around.empty()) return value;
  const double below = around[0], above = around[1];
  // Compares ratios, not differences: 51.4 lies closer to 47 by subtraction, but 51.4 / 47 is
  // about 1.094 and 56 / 51.4 about 1.089, so 56 is chosen. A tie goes to the lower value.
  return value / below <= above / value ? below : above;
}

}  // namespace keldrix::analysis
