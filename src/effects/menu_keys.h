// The key codes the menus answer, as ReadMenuKey returns them: the code of
// a key's last character. So ";" and F1 (0, 59) share 59, and Alt+N (0, 49)
// and Alt+M (0, 50) count as "1" and "2".
#pragma once

#include "platform/pc_scan_codes.h"

namespace keldrix {

inline constexpr int kHelpKeyCode = scan::kF1;

// The menu key of a digit choice, 1 to 9, or 0 for any other code.
constexpr int MenuChoiceOf(int code) {
  return code >= '1' && code <= '9' ? code - '0' : 0;
}

}  // namespace keldrix
