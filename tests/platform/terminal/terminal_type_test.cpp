// Terminal types the program refuses before touching the terminal.
#include "platform/terminal/terminal_type.h"

#include <gtest/gtest.h>

namespace keldrix {
namespace {

TEST(TerminalType, OnlyTypesThatAddressTheCursorAreUsable) {
  const struct {
    const char* type;
    TerminalTypeFit fit;
  } cases[] = {
      {"xterm-256color", TerminalTypeFit::Usable},
      {"linux", TerminalTypeFit::Usable},
      {"vt100", TerminalTypeFit::Usable},
      {"dumb", TerminalTypeFit::NoCursorAddressing},
      {"no-such-terminal-type", TerminalTypeFit::Unknown},
      {"", TerminalTypeFit::Unknown},
      {nullptr, TerminalTypeFit::Unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckTerminalType(c.type), c.fit) << (c.type ? c.type : "(unset)");
  }
}

}  // namespace
}  // namespace keldrix
