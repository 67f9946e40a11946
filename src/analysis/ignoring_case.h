// Names a user types in any case ("Ohm", "MEG", "totalcurrent") compared
// with the program's own spellings, letter by letter in ASCII.
#pragma once

#include <cctype>
#include <string_view>

namespace keldrix::analysis {

inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(a[k])) !=
        std::tolower(static_cast<unsigned char>(b[k]))) {
      return false;
    }
  }
  return true;
}

inline bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && SameIgnoringCase(text.substr(0, start.size()), start);
}

}  // namespace keldrix::analysis
