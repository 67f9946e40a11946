// The key script: every token, plain and code page 437 characters, errors.
#include "platform/replay_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace keldrix {
namespace {

// Checks that scripts parse into key, wait and snap events, and that keys turn back into script
// text. An ordinary key is the one-byte string built here; an extended one, from ExtendedKey, is a
// zero byte followed by its scan code. The parser is first tested alone, on good and bad scripts,
// and the last test then feeds it what ScriptTextOfKey writes.
std::string Ordinary(int code) {
  return std::string(1, static_cast<char>(code));
}

TEST(ReplayScriptTest, EachTokenIsOneKey) {
  struct Case {
    const char* script;
    std::string key;
  };
  // A character outside ASCII takes several bytes of UTF-8 in the script but must come out as one
  // byte: µ becomes 230.
  const Case cases[] = {
      {"<Enter>", Ordinary(13)},
      {"<Esc>", Ordinary(27)},
      {"<BS>", Ordinary(8)},
      {"<Tab>", Ordinary(9)},
      {"<F1>", ExtendedKey(59)},
      {"<F2>", ExtendedKey(60)},
      {"<F9>", ExtendedKey(67)},
      {"<F10>", ExtendedKey(68)},
      {"<Up>", ExtendedKey(72)},
      {"<Down>", ExtendedKey(80)},
      {"<Left>", ExtendedKey(75)},
      {"<Right>", ExtendedKey(77)},
      {"<Home>", ExtendedKey(71)},
      {"<End>", ExtendedKey(79)},
      {"<PgUp>", ExtendedKey(73)},
      {"<PgDn>", ExtendedKey(81)},
      {"<Ins>", ExtendedKey(82)},
      {"<Del>", ExtendedKey(83)},
      {"<C-Left>", ExtendedKey(115)},
      {"<C-Right>", ExtendedKey(116)},
      {"<C-a>", Ordinary(1)},
      {"<C-z>", Ordinary(26)},
      {"<A-a>", ExtendedKey(30)},
      {"<A-n>", ExtendedKey(49)},
      {"<A-q>", ExtendedKey(16)},
      {"<A-z>", ExtendedKey(44)},
      {"<lt>", "<"},
      {"x", "x"},
      {">", ">"},
      {"µ", Ordinary(230)},
      {"Ω", Ordinary(234)},
      {"±", Ordinary(241)},
  };
  for (const Case& c : cases) {
    const ParsedScript parsed = ParseReplayScript(c.script);
    ASSERT_EQ(parsed.error, "") << c.script;
    ASSERT_EQ(parsed.events.size(), 1u) << c.script;
    EXPECT_EQ(parsed.events[0].kind, ScriptEvent::Kind::Key) << c.script;
    EXPECT_EQ(parsed.events[0].key, c.key) << c.script;
  }
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once;
  // 59 is the code of ';'.
  EXPECT_EQ(ExtendedKey(59), std::string("\0;", 2));
}

TEST(ReplayScriptTest, SequencesWaitsAndSnaps) {
  // Line ends add no events, which leaves six: 1, wait 18, 2, snap, wait 0 and F1.
  const ParsedScript parsed = ParseReplayScript("1\r\n<wait 18>2<snap><wait 0>\n<F1>");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.events.size(), 6u);
  EXPECT_EQ(parsed.events[0].key, "1");
  EXPECT_EQ(parsed.events[1].kind, ScriptEvent::Kind::Wait);
  EXPECT_EQ(parsed.events[1].waitTicks, 18);
  EXPECT_EQ(parsed.events[2].key, "2");
  EXPECT_EQ(parsed.events[3].kind, ScriptEvent::Kind::Snap);
  EXPECT_EQ(parsed.events[4].kind, ScriptEvent::Kind::Wait);
  EXPECT_EQ(parsed.events[4].waitTicks, 0);
  EXPECT_EQ(parsed.events[5].key, ExtendedKey(59));
  EXPECT_TRUE(ParseReplayScript("\n\r\n").events.empty());
}

TEST(ReplayScriptTest, BadScriptsAreRefused) {
  // Names are held to their case and range, so <enter>, <C-A>, <F0> and <F11> fail. The
  // twelve-digit wait is more than a 32-bit int holds. The last three are a character outside the
  // code page, a byte that is not UTF-8 and a sequence cut short.
  for (const char* script :
       {"<Enter", "ab<", "<>", "<enter>", "<F0>", "<F11>", "<C-A>", "<C-1>", "<A-ab>", "<wait>",
        "<wait >", "<wait -1>", "<wait 1x>", "<wait 999999999999>", "<lt", "€", "\xFF", "a\xC3"}) {
    EXPECT_NE(ParseReplayScript(script).error, "") << script;
  }
}

// A run's keys written down as a script type the same keys again: every
// ordinary code, every named key and every Alt+letter.
TEST(ReplayScriptTest, KeysWrittenAsScriptTypeThemselves) {
  std::vector<std::string> keys;
  // Code 10 must not be written as a raw line feed, since the parser passes over those.
  for (int code = 1; code < 256; ++code) keys.push_back(Ordinary(code));
  for (int scanCode : {59, 68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 115, 116}) {
    keys.push_back(ExtendedKey(scanCode));
  }
  for (int scanCode : kLetterScanCodes) keys.push_back(ExtendedKey(scanCode));
  for (const std::string& key : keys) {
    const std::optional<std::string> text = ScriptTextOfKey(key);
    ASSERT_TRUE(text.has_value()) << static_cast<int>(key.back());
    const ParsedScript parsed = ParseReplayScript(*text);
    ASSERT_EQ(parsed.error, "") << *text;
    ASSERT_EQ(parsed.events.size(), 1u) << *text;
    EXPECT_EQ(parsed.events[0].key, key) << *text;
  }
  // The round trip accepts any spelling that parses back to the same key, so the exact text is
  // fixed here.
  EXPECT_EQ(ScriptTextOfKey("<"), "<lt>");
  EXPECT_EQ(ScriptTextOfKey(Ordinary(13)), "<Enter>");
  EXPECT_EQ(ScriptTextOfKey(Ordinary(230)), "µ");
  // Keys no script spells.
  for (int scanCode : {0, 15, 120, 129, 133}) {
    EXPECT_EQ(ScriptTextOfKey(ExtendedKey(scanCode)), std::nullopt) << scanCode;
  }
}

}  // namespace
}  // namespace keldrix
