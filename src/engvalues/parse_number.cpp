// ParseNumber: reads the longest number at the start of a text.
//
// A decimal number is gathered as its significant digits and a power of
// ten, then converted once (correctly rounded) by the C library, so a long
// typed number loses nothing on the way. The "&H" and "&O" whole numbers
// are read digit by digit into a double: they are never negative, any
// length is safe, and a number beyond the double range is the same
// overflow as a decimal one.
#include "engvalues/parse_number.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "toolkit/fault.h"

namespace keldrix {
namespace {

// Skipped before a number begins.
bool IsLeadingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
// Skipped between the characters of a decimal number.
bool IsInnerSpace(char c) {
  return IsLeadingSpace(c) || c == '\r';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  const char upper = Upper(c);
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

// Beyond any exponent a double can use; larger typed exponents are held
// here so that the arithmetic on them cannot overflow.
constexpr long kExponentLimit = 100000;
// More significant digits than any double needs to be rounded correctly.
constexpr std::size_t kKeptDigits = 800;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void Next() { ++pos_; }
  void SkipLeading() {
    while (!AtEnd() && IsLeadingSpace(text_[pos_])) ++pos_;
  }
  void SkipInner() {
    while (!AtEnd() && IsInnerSpace(text_[pos_])) ++pos_;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

double ReadWholeNumber(Reader& reader, int base) {
  double value = 0;
  for (int digit; (digit = DigitValue(reader.Peek())) >= 0 && digit < base; reader.Next()) {
    value = value * base + digit;
    if (std::isinf(value)) throw Fault(FaultKind::Overflow);
  }
  return value;
}

double ReadDecimalNumber(Reader& reader) {
  bool negative = false;
  if (reader.Peek() == '+' || reader.Peek() == '-') {
    negative = reader.Peek() == '-';
    reader.Next();
    reader.SkipInner();
  }
  // The value is digits × 10^scale, digits without leading zeros. Past
  // kKeptDigits the digits cannot change the rounded double except as a
  // tie-breaker, so one further "1" stands for any nonzero tail.
  std::string digits;
  long scale = 0;
  bool afterPoint = false;
  bool nonzeroTail = false;
  for (;; reader.SkipInner()) {
    const char c = reader.Peek();
    if (IsDigit(c)) {
      if (digits.empty() && c == '0') {
        if (afterPoint) --scale;
      } else if (digits.size() < kKeptDigits) {
        digits.push_back(c);
        if (afterPoint) --scale;
      } else {
        nonzeroTail = nonzeroTail || c != '0';
        if (!afterPoint) ++scale;
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
    reader.Next();
  }
  if (nonzeroTail) {
    digits.push_back('1');
    --scale;
  }
  long exponent = 0;
  const char marker = Upper(reader.Peek());
  if (marker == 'E' || marker == 'D') {
    reader.Next();
    reader.SkipInner();
    bool negativeExponent = false;
    if (reader.Peek() == '+' || reader.Peek() == '-') {
      negativeExponent = reader.Peek() == '-';
      reader.Next();
      reader.SkipInner();
    }
    for (; IsDigit(reader.Peek()); reader.Next(), reader.SkipInner()) {
      if (exponent < kExponentLimit) exponent = exponent * 10 + (reader.Peek() - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (digits.empty()) return 0.0;  // no digits, or only zeros

  // Far outside the double range either way: no need to ask the library.
  const long magnitude = static_cast<long>(digits.size()) + scale + exponent;
  if (magnitude > 400) throw Fault(FaultKind::Overflow);
  if (magnitude < -400) return 0.0;

  const std::string normalised = digits + "e" + std::to_string(scale + exponent);
  const double value = std::strtod(normalised.c_str(), nullptr);
  if (std::isinf(value)) throw Fault(FaultKind::Overflow);
  if (value == 0.0) return 0.0;
  return negative ? -value : value;
}

}  // namespace

double ParseNumber(std::string_view text) {
  Reader reader(text);
  reader.SkipLeading();
  if (reader.Peek() == '&') {
    reader.Next();
    const char form = Upper(reader.Peek());
    if (form == 'H') {
      reader.Next();
      return ReadWholeNumber(reader, 16);
    }
    if (form == 'O') reader.Next();
    return ReadWholeNumber(reader, 8);
  }
  return ReadDecimalNumber(reader);
}

}  // namespace keldrix
