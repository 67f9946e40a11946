// Scan codes of the PC keyboard that more than one part of the program
// needs: the letter keys, whose scan code an Alt+letter key carries (both
// the terminal's key decoder and the replay script produce such keys).
#pragma once

#include <array>
#include <optional>

namespace keldrix {

// Scan codes of the letter keys a to z, in alphabetical order.
inline constexpr std::array<int, 26> kLetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                         36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                         31, 20, 22, 47, 17, 45, 21, 44};

// The scan code of a letter key, either case; nothing for any other character.
constexpr std::optional<int> LetterScanCode(int c) {
  if (c >= 'a' && c <= 'z') return kLetterScanCodes[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetterScanCodes[c - 'A'];
  return std::nullopt;
}

}  // namespace keldrix
