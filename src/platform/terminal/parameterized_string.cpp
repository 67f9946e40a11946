#include "platform/terminal/parameterized_string.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdio>

namespace keldrix {
namespace {

constexpr int kParameterCount = 9;
constexpr int kStackDepth = 20;

class Stack {
 public:
  void Push(int value) {
    if (depth_ < kStackDepth) values_[depth_++] = value;
  }
  int Pop() { return depth_ > 0 ? values_[--depth_] : 0; }

 private:
  std::array<int, kStackDepth> values_;  // read only where pushed
  int depth_ = 0;
};

// Skips from just after a %t or %e to just after the %e or %; that ends
// its part at this level of nesting (an %e only when `toElse`).
std::size_t SkipPart(std::string_view pattern, std::size_t at, bool toElse) {
  int level = 0;
  while (at < pattern.size()) {
    if (pattern[at] != '%' || at + 1 >= pattern.size()) {
      ++at;
      continue;
    }
    const char code = pattern[at + 1];
    at += 2;
    if (code == '?') {
      ++level;
    } else if (code == ';') {
      if (level == 0) return at;
      --level;
    } else if (code == 'e' && level == 0 && toElse) {
      return at;
    }
  }
  return at;
}

// A %[[:]flags][width[.precision]]conversion: formats `value` as printf
// would; `at` is just after the %. False for what is not a number's form.
bool FormatNumber(std::string_view pattern, std::size_t& at, int value, std::string& out) {
  std::size_t end = at;
  if (end < pattern.size() && pattern[end] == ':') ++end;
  std::string format = "%";
  while (end < pattern.size() && (pattern[end] == '-' || pattern[end] == '+' ||
                                  pattern[end] == '#' || pattern[end] == ' ')) {
    format += pattern[end++];
  }
  while (end < pattern.size() &&
         ((pattern[end] >= '0' && pattern[end] <= '9') || pattern[end] == '.')) {
    format += pattern[end++];
  }
  if (end >= pattern.size()) return false;
  const char conversion = pattern[end];
  if (conversion != 'd' && conversion != 'o' && conversion != 'x' && conversion != 'X') {
    return false;
  }
  if (format == "%" && conversion == 'd') {
    // The common case, without stdio.
    std::array<char, 16> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
  } else {
    if (format.size() > 12) return false;
    format += conversion;
    std::array<char, 64> text{};
    const int length = std::snprintf(text.data(), text.size(), format.c_str(), value);
    if (length < 0 || static_cast<std::size_t>(length) >= text.size()) return false;
    out.append(text.data(), static_cast<std::size_t>(length));
  }
  at = end + 1;
  return true;
}

// A template without %p takes its parameters from the stack in the
// termcap manner, which the library sets up in its own way.
bool TermcapStyle(std::string_view pattern) {
  if (pattern.find("%p") != std::string_view::npos) return false;
  for (std::size_t at = pattern.find('%'); at != std::string_view::npos;
       at = pattern.find('%', at + 2)) {
    if (at + 1 >= pattern.size() || pattern[at + 1] != '%') return true;
  }
  return false;
}

// Fills in a template that is not termcap style.
bool Fill(std::string_view pattern, int first, int second, std::string& out) {
  std::array<int, kParameterCount> parameters{first, second};
  Stack stack;
  std::size_t at = 0;
  while (at < pattern.size()) {
    if (pattern[at] != '%') {
      // The text up to the next conversion, as it stands.
      const std::size_t next = std::min(pattern.find('%', at), pattern.size());
      out.append(pattern.data() + at, next - at);
      at = next;
      continue;
    }
    if (at + 1 >= pattern.size()) return false;
    const char code = pattern[at + 1];
    at += 2;
    switch (code) {
      case '%':
        out += '%';
        break;
      case 'c': {
        const int value = stack.Pop();
        const char byte = static_cast<char>(value == 0 ? 0200 : value);
        // A value of 256 and the like is a NUL byte, where the library's
        // string ends: what follows is never sent.
        if (byte == '\0') return true;
        out += byte;
        break;
      }
      case 'p':
        if (at >= pattern.size() || pattern[at] < '1' || pattern[at] > '9') return false;
        stack.Push(parameters[static_cast<std::size_t>(pattern[at] - '1')]);
        ++at;
        break;
      case '\'':
        if (at + 1 >= pattern.size() || pattern[at + 1] != '\'') return false;
        stack.Push(static_cast<unsigned char>(pattern[at]));
        at += 2;
        break;
      case '{': {
        int value = 0;
        std::size_t digits = at;
        while (digits < pattern.size() && pattern[digits] >= '0' && pattern[digits] <= '9') {
          if (value > 100000000) return false;
          value = value * 10 + (pattern[digits] - '0');
          ++digits;
        }
        if (digits == at || digits >= pattern.size() || pattern[digits] != '}') return false;
        stack.Push(value);
        at = digits + 1;
        break;
      }
      case 'i':
        ++parameters[0];
        ++parameters[1];
        break;
      case '+':
      case '-':
      case '*':
      case '/':
      case 'm':
      case '&':
      case '|':
      case '^':
      case '=':
      case '>':
      case '<':
      case 'A':
      case 'O': {
        const int y = stack.Pop();
        const int x = stack.Pop();
        // In unsigned arithmetic, so that no overflow is undefined; the
        // results are the library's on a two's complement machine.
        const auto ux = static_cast<unsigned>(x), uy = static_cast<unsigned>(y);
        int result = 0;
        switch (code) {
          case '+':
            result = static_cast<int>(ux + uy);
            break;
          case '-':
            result = static_cast<int>(ux - uy);
            break;
          case '*':
            result = static_cast<int>(ux * uy);
            break;
          case '/':
            result = y == 0 || (y == -1 && x == INT_MIN) ? 0 : x / y;
            break;
          case 'm':
            result = y == 0 || (y == -1 && x == INT_MIN) ? 0 : x % y;
            break;
          case '&':
            result = x & y;
            break;
          case '|':
            result = x | y;
            break;
          case '^':
            result = x ^ y;
            break;
          case '=':
            result = x == y;
            break;
          case '>':
            result = x > y;
            break;
          case '<':
            result = x < y;
            break;
          case 'A':
            result = x && y;
            break;
          case 'O':
            result = x || y;
            break;
          default:
            break;
        }
        stack.Push(result);
        break;
      }
      case '!':
        stack.Push(!stack.Pop());
        break;
      case '~':
        stack.Push(~stack.Pop());
        break;
      case '?':
      case ';':
        break;
      case 't':
        if (stack.Pop() == 0) at = SkipPart(pattern, at, true);
        break;
      case 'e':
        at = SkipPart(pattern, at, false);
        break;
      default:
        at -= 1;  // back to the conversion, after the %
        if (!FormatNumber(pattern, at, stack.Pop(), out)) return false;
        break;
    }
  }
  return true;
}

}  // namespace

bool FillParameterized(std::string_view pattern, int first, int second, std::string& out) {
  if (TermcapStyle(pattern)) return false;
  const std::size_t before = out.size();
  if (Fill(pattern, first, second, out)) return true;
  out.resize(before);
  return false;
}

ParameterizedTemplate::ParameterizedTemplate(std::string_view pattern)
    : pattern_(pattern), usable_(!TermcapStyle(pattern)) {}

bool ParameterizedTemplate::FillInto(int first, int second, std::string& out) const {
  out.clear();
  if (usable_ && Fill(pattern_, first, second, out)) return true;
  out.clear();
  return false;
}

}  // namespace keldrix
