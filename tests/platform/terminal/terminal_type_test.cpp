// Terminal types the program refuses before anything is sent to them.
#include "platform/terminal/terminal_type.h"

#include <gtest/gtest.h>

#include "platform/terminal/curses_wide.h"
// After the curses header, whose definitions it uses.
#include <term.h>
#include <unistd.h>

namespace keldrix {
namespace {

TEST(TerminalType, OnlyTypesThatAddressTheCursorAreUsable) {
  const struct {
    const char* type;
    bool usable;
  } cases[] = {
      {"xterm-256color", true},
      {"linux", true},
      {"vt100", true},
      {"dumb", false},
  };
  for (const auto& c : cases) {
    int status = 0;
    ASSERT_EQ(setupterm(c.type, STDOUT_FILENO, &status), OK) << c.type;
    EXPECT_EQ(AddressesTheCursor(), c.usable) << c.type;
    del_curterm(cur_term);
  }
}

}  // namespace
}  // namespace keldrix
