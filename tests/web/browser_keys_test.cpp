// The web page's keyboard: browser key events against the PC keys the
// terminal's decoder gives for the same presses, and the fifteen-key
// buffer that holds them until the program reads them.
#include "platform/browser/browser_keys.h"

#include <gtest/gtest.h>

#include "platform/keyboard_buffer.h"

namespace keldrix {
namespace {

// Checks two things a web page's typing depends on: how a browser key event becomes a PC key
// string, and how keys wait in the buffer. A table of presses runs through PcKeyOfBrowserKey, and
// each answer is compared with a literal or a string made by Ord (one character) or Ext (a zero
// byte, then the scan code). An empty string means the press yields no key, so it differs from
// Ext(0), which is two zero bytes. The tests share these two helpers but no state.
std::string Ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}
// The result is one code page byte, not UTF-8: Ord(230) is the single byte 0xE6, while the µ in
// the event is two bytes.
std::string Ord(int code) {
  return std::string(1, static_cast<char>(code));
}

// The event is filled by position: key text, physical key code, then the Ctrl, Alt and Shift
// flags. {"T", "KeyT", true, false, true} is therefore Ctrl+Shift+T.
struct KeyCase {
  const char* what;
  BrowserKeyEvent event;
  std::string expected;
};

// The French and Mac rows fix which field decides. With Alt, a typed "a" gives scan code 30 even
// on KeyQ, but "å" is no plain letter, so KeyA decides.
TEST(BrowserKeys, EventsBecomeTheTerminalsPcKeys) {
  const KeyCase cases[] = {
      {"letter", {"a", "KeyA"}, "a"},
      {"shifted letter", {"A", "KeyA", false, false, true}, "A"},
      {"digit", {"7", "Digit7"}, "7"},
      {"space", {" ", "Space"}, " "},
      {"glyph of the code page", {"µ", "KeyM"}, Ord(230)},
      {"Omega", {"Ω", "KeyZ"}, Ord(234)},
      {"character outside the code page", {"€", "KeyE"}, Ext(0)},
      {"Enter", {"Enter", "Enter"}, Ord(13)},
      {"keypad Enter", {"Enter", "NumpadEnter"}, Ord(13)},
      {"Esc", {"Escape", "Escape"}, Ord(27)},
      {"Backspace", {"Backspace", "Backspace"}, Ord(8)},
      {"Tab", {"Tab", "Tab"}, Ord(9)},
      {"Shift+Tab", {"Tab", "Tab", false, false, true}, Ext(15)},
      {"F1", {"F1", "F1"}, Ext(59)},
      {"F10", {"F10", "F10"}, Ext(68)},
      {"F11", {"F11", "F11"}, Ext(133)},
      {"Up", {"ArrowUp", "ArrowUp"}, Ext(72)},
      {"Down", {"ArrowDown", "ArrowDown"}, Ext(80)},
      {"Left", {"ArrowLeft", "ArrowLeft"}, Ext(75)},
      {"Right", {"ArrowRight", "ArrowRight"}, Ext(77)},
      {"Home", {"Home", "Home"}, Ext(71)},
      {"End", {"End", "End"}, Ext(79)},
      {"PgUp", {"PageUp", "PageUp"}, Ext(73)},
      {"PgDn", {"PageDown", "PageDown"}, Ext(81)},
      {"Ins", {"Insert", "Insert"}, Ext(82)},
      {"Del", {"Delete", "Delete"}, Ext(83)},
      {"Ctrl+Left", {"ArrowLeft", "ArrowLeft", true}, Ext(115)},
      {"Ctrl+Right", {"ArrowRight", "ArrowRight", true}, Ext(116)},
      {"Ctrl+Up is plain Up", {"ArrowUp", "ArrowUp", true}, Ext(72)},
      {"Ctrl+A", {"a", "KeyA", true}, Ord(1)},
      {"Ctrl+Shift+T", {"T", "KeyT", true, false, true}, Ord(20)},
      {"Ctrl+A on a French keyboard", {"a", "KeyQ", true}, Ord(1)},
      {"Alt+N", {"n", "KeyN", false, true}, Ext(49)},
      {"Alt+A typed as å (Option on a Mac)", {"å", "KeyA", false, true}, Ext(30)},
      {"Alt+A on a French keyboard", {"a", "KeyQ", false, true}, Ext(30)},
      {"Alt+1", {"1", "Digit1", false, true}, Ext(120)},
      {"Alt+1 on a French keyboard", {"&", "Digit1", false, true}, Ext(120)},
      {"Alt+0", {"0", "Digit0", false, true}, Ext(129)},
      {"Alt with a sign", {"-", "Minus", false, true}, Ext(0)},
      {"Alt+Enter", {"Enter", "Enter", false, true}, Ext(0)},
      {"Alt+F4", {"F4", "F4", false, true}, Ext(0)},
      {"AltGr character (Ctrl+Alt)", {"@", "KeyQ", true, true}, "@"},
      // Left to the browser: zooming, modifiers alone, dead and unknown keys.
      {"Ctrl+plus", {"+", "Equal", true}, ""},
      {"Ctrl+0", {"0", "Digit0", true}, ""},
      {"Shift alone", {"Shift", "ShiftLeft", false, false, true}, ""},
      {"dead key", {"Dead", "BracketLeft"}, ""},
      {"unidentified", {"Unidentified", ""}, ""},
      {"F13 is no PC key", {"F13", "F13"}, ""},
      {"empty", {"", ""}, ""},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(PcKeyOfBrowserKey(c.event), c.expected) << c.what;
  }
}

TEST(KeyboardBuffer, HoldsFifteenKeysInOrderAndRefusesTheSixteenth) {
  KeyboardBuffer buffer;
  // An ASSERT, because the checks below mean nothing unless the buffer is full, here with a to o.
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(buffer.Put(Ord('a' + i))) << i;
  EXPECT_FALSE(buffer.Put("z"));
  EXPECT_EQ(buffer.Take(), "a");
  EXPECT_TRUE(buffer.Put("z"));  // room again once one is read
  EXPECT_FALSE(buffer.Put("y"));
  // b to o come out before z, so the refused keys left no trace and the late one queued last.
  for (int i = 1; i < 15; ++i) EXPECT_EQ(buffer.Take(), Ord('a' + i));
  EXPECT_EQ(buffer.Take(), "z");
  EXPECT_TRUE(buffer.Empty());
  // Reading an empty buffer gives an empty string.
  EXPECT_EQ(buffer.Take(), "");
}

}  // namespace
}  // namespace keldrix
