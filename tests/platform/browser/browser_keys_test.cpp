// The web page's keyboard: browser key events against the PC keys the
// terminal's decoder gives for the same presses, and the fifteen-key
// buffer that holds them until the program reads them.
#include "platform/browser/browser_keys.h"

#include <gtest/gtest.h>

#include "platform/keyboard_buffer.h"
#include "platform/pc_scan_codes.h"

namespace keldrix {
namespace {

// An event lists the key's text, its physical code, then the Ctrl, Alt and Shift flags; flags left
// out count as not pressed.
struct KeyCase {
  const char* what;
  BrowserKeyEvent event;
  // An empty string means the press gives no PC key. That differs from ExtendedKey(0), which is
  // still a key handed to the program.
  std::string expected;
};

TEST(BrowserKeys, EventsBecomeTheTerminalsPcKeys) {
  // The rows fix which part of the event decides. With Ctrl, the letter typed counts, not its
  // position: "a" on KeyQ gives 1, and T gives 20, its place in the alphabet. With Alt, a plain
  // letter typed also wins over the position, but when the text is no such letter, as with "å" on
  // KeyA or "&" on Digit1, the physical code decides. Ctrl and Alt together are taken as AltGr, so
  // the typed character comes through unchanged.
  const KeyCase cases[] = {
      {"letter", {"a", "KeyA"}, "a"},
      {"shifted letter", {"A", "KeyA", false, false, true}, "A"},
      {"digit", {"7", "Digit7"}, "7"},
      {"space", {" ", "Space"}, " "},
      {"glyph of the code page", {"µ", "KeyM"}, OrdinaryKey(230)},
      {"Omega", {"Ω", "KeyZ"}, OrdinaryKey(234)},
      {"character outside the code page", {"€", "KeyE"}, ExtendedKey(0)},
      // Text no keyboard types: an overlong slash, a lone surrogate.
      {"overlong encoding", {"\xC0\xAF", "Slash"}, ""},
      {"surrogate", {"\xED\xA0\x80", "KeyA"}, ""},
      {"Enter", {"Enter", "Enter"}, OrdinaryKey(13)},
      {"keypad Enter", {"Enter", "NumpadEnter"}, OrdinaryKey(13)},
      {"Esc", {"Escape", "Escape"}, OrdinaryKey(27)},
      {"Backspace", {"Backspace", "Backspace"}, OrdinaryKey(8)},
      {"Tab", {"Tab", "Tab"}, OrdinaryKey(9)},
      {"Shift+Tab", {"Tab", "Tab", false, false, true}, ExtendedKey(15)},
      {"F1", {"F1", "F1"}, ExtendedKey(59)},
      {"F10", {"F10", "F10"}, ExtendedKey(68)},
      {"F11", {"F11", "F11"}, ExtendedKey(133)},
      {"Up", {"ArrowUp", "ArrowUp"}, ExtendedKey(72)},
      {"Down", {"ArrowDown", "ArrowDown"}, ExtendedKey(80)},
      {"Left", {"ArrowLeft", "ArrowLeft"}, ExtendedKey(75)},
      {"Right", {"ArrowRight", "ArrowRight"}, ExtendedKey(77)},
      {"Home", {"Home", "Home"}, ExtendedKey(71)},
      {"End", {"End", "End"}, ExtendedKey(79)},
      {"PgUp", {"PageUp", "PageUp"}, ExtendedKey(73)},
      {"PgDn", {"PageDown", "PageDown"}, ExtendedKey(81)},
      {"Ins", {"Insert", "Insert"}, ExtendedKey(82)},
      {"Del", {"Delete", "Delete"}, ExtendedKey(83)},
      {"Ctrl+Left", {"ArrowLeft", "ArrowLeft", true}, ExtendedKey(115)},
      {"Ctrl+Right", {"ArrowRight", "ArrowRight", true}, ExtendedKey(116)},
      {"Ctrl+Up is plain Up", {"ArrowUp", "ArrowUp", true}, ExtendedKey(72)},
      {"Ctrl+A", {"a", "KeyA", true}, OrdinaryKey(1)},
      {"Ctrl+Shift+T", {"T", "KeyT", true, false, true}, OrdinaryKey(20)},
      {"Ctrl+A on a French keyboard", {"a", "KeyQ", true}, OrdinaryKey(1)},
      {"Alt+N", {"n", "KeyN", false, true}, ExtendedKey(49)},
      {"Alt+A typed as å (Option on a Mac)", {"å", "KeyA", false, true}, ExtendedKey(30)},
      {"Alt+A on a French keyboard", {"a", "KeyQ", false, true}, ExtendedKey(30)},
      {"Alt+1", {"1", "Digit1", false, true}, ExtendedKey(120)},
      {"Alt+1 on a French keyboard", {"&", "Digit1", false, true}, ExtendedKey(120)},
      {"Alt+0", {"0", "Digit0", false, true}, ExtendedKey(129)},
      {"Alt with a sign", {"-", "Minus", false, true}, ExtendedKey(0)},
      {"Alt+Enter", {"Enter", "Enter", false, true}, ExtendedKey(0)},
      {"Alt+F4", {"F4", "F4", false, true}, ExtendedKey(0)},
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
    // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which press
    // failed.
    EXPECT_EQ(PcKeyOfBrowserKey(c.event), c.expected) << c.what;
  }
}

// Fifteen is the capacity of the PC's own keyboard buffer. A full buffer refuses the new key
// instead of dropping the oldest.
TEST(KeyboardBuffer, HoldsFifteenKeysInOrderAndRefusesTheSixteenth) {
  KeyboardBuffer buffer;
  // Fills the buffer with "a" to "o". ASSERT stops the test here, since the checks below mean
  // nothing unless it is full.
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(buffer.Put(OrdinaryKey('a' + i))) << i;
  EXPECT_FALSE(buffer.Put("z"));
  // "a" is still first, so the refused "z" overwrote nothing.
  EXPECT_EQ(buffer.Take(), "a");
  EXPECT_TRUE(buffer.Put("z"));  // room again once one is read
  EXPECT_FALSE(buffer.Put("y"));
  // The fourteen keys "b" to "o" come out before the "z" put in later, and the refused keys leave
  // no trace among them.
  for (int i = 1; i < 15; ++i) EXPECT_EQ(buffer.Take(), OrdinaryKey('a' + i));
  EXPECT_EQ(buffer.Take(), "z");
  EXPECT_TRUE(buffer.Empty());
  // Reading an empty buffer returns an empty string at once, so a caller can tell that no key is
  // waiting without asking Empty() first.
  EXPECT_EQ(buffer.Take(), "");
}

}  // namespace
}  // namespace keldrix
