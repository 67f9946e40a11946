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
// A text opening with a point is read as millionths, whatever its letter.
constexpr double kLeadingPointDivisor = 1000000.0;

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
  if (first == '.') return StoreSingle(ParseNumber(text) / kLeadingPointDivisor);
  if (first < '0' || first > '9') return std::nullopt;
  double divisor = 1.0;
  switch (text.back()) {
    case 'p':
    case 'P':
      divisor = kPicoDivisor;
      break;
    case 'n':
    case 'N':
      divisor = kNanoDivisor;
      break;
    case 'u':
    case 'U':
      divisor = kMicroDivisor;
      break;
    case 'm':
    case 'M':
      divisor = kMilliDivisor;
      break;
    default:
      break;
  }
  return StoreSingle(ParseNumber(text) / divisor);
}

}  // namespace keldrix
