// Text from the command line shown back to the user with its control
// characters escaped, so that a refusal line is one line and no argument
// can send the terminal a sequence of its own.
#pragma once

#include <string>
#include <string_view>

namespace keldrix::cli {

// Newline, tab, carriage return, bell, escape and backslash as \n \t \r \a
// \e \\; any other control character (C0, DEL, the C1 range) and any byte
// that is not part of valid UTF-8 as \xHH. Other text is kept as it is.
std::string EscapedText(std::string_view text);

}  // namespace keldrix::cli
