// The acceptance and scaling rules of the entry routines.
#include "engvalues/entry_rules.h"

#include "engvalues/parse_number.h"
#include "toolkit/checked_arithmetic.h"

namespace keldrix {
namespace {

constexpr double kKilo = 1000.0;
constexpr double kMega = 1000000.0;
constexpr double kNanoDivisor = 1000000000.0;
constexpr double kMicroDivisor = 1000000.0;
constexpr double kMilliDivisor = 1000.0;
// A text opening with a point and ending in no multiplier letter is read
// as millionths: ".47" is 0.47 uF, the old way of marking a capacitor.
constexpr double kLeadingPointDivisor = 1000000.0;

// The divisor the last character of a submultiple entry stands for, or 0
// when it is no multiplier letter.
double SubmultipleDivisorOf(char last) {
  switch (last) {
    case 'p':
    case 'P':
      return kPicoDivisor;
    case 'n':
    case 'N':
      return kNanoDivisor;
    case 'u':
    case 'U':
      return kMicroDivisor;
    case 'm':
    case 'M':
      return kMilliDivisor;
    default:
      return 0.0;
  }
}

}  // namespace

std::optional<float> MultipleEntryValue(std::string_view text) {
  if (text.empty() || text == "0") return std::nullopt;
  double factor = 1.0;
  switch (text.back()) {
    case 'k':
    case 'K':
      factor = kKilo;
      break;
    case 'M':
    case 'm':
      factor = kMega;
      break;
    default:
      break;
  }
  return StoreSingle(ParseNumber(text) * factor);
}

std::optional<float> SubmultipleEntryValue(std::string& text) {
  const std::size_t firstKept = text.find_first_not_of(' ');
  text.erase(0, firstKept == std::string::npos ? text.size() : firstKept);
  if (text.empty()) return std::nullopt;
  const char first = text.front();
  if (first == '-') return StoreSingle(ParseNumber(text));
  // A point first and a letter last: the letter counts, as the input
  // window and the schematic show it (".5m" is 0.5 mH, not 0.5 uH).
  const double letterDivisor = SubmultipleDivisorOf(text.back());
  if (first == '.') {
    const double divisor = letterDivisor != 0.0 ? letterDivisor : kLeadingPointDivisor;
    return StoreSingle(ParseNumber(text) / divisor);
  }
  if (first < '0' || first > '9') return std::nullopt;
  const double divisor = letterDivisor != 0.0 ? letterDivisor : 1.0;
  return StoreSingle(ParseNumber(text) / divisor);
}

}  // namespace keldrix
