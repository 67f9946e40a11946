/*
 * Translates between script text and key events in both directions. ParseReplayScript walks the
 * text once from left to right, passing what stands between angle brackets to TokenEvent and
 * turning other characters into code page 437 keys. ScriptTextOfKey goes the other way, trying
 * NamedTokenOfKey before the Ctrl, glyph and Alt forms. Both directions share one table of named
 * keys, so a name added there is both read and written.
 */
#include "platform/replay_script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "platform/cp437.h"
#include "platform/pc_scan_codes.h"
#include "platform/utf8.h"

namespace keldrix {
namespace {

// The tokens that name one key.
struct NamedKey {
  std::string_view name;
  // Holds its own length, which matters because an extended key begins with a zero byte.
  std::string key;
};

const std::array<NamedKey, 17>& NamedKeys() {
  static const std::array<NamedKey, 17> keys = {{
      {"Enter", OrdinaryKey(key::kEnter)},
      {"Esc", OrdinaryKey(key::kEsc)},
      {"BS", OrdinaryKey(key::kBackspace)},
      {"Tab", OrdinaryKey(key::kTab)},
      {"lt", OrdinaryKey('<')},
      {"Up", ExtendedKey(scan::kUp)},
      {"Down", ExtendedKey(scan::kDown)},
      {"Left", ExtendedKey(scan::kLeft)},
      {"Right", ExtendedKey(scan::kRight)},
      {"Home", ExtendedKey(scan::kHome)},
      {"End", ExtendedKey(scan::kEnd)},
      {"PgUp", ExtendedKey(scan::kPageUp)},
      {"PgDn", ExtendedKey(scan::kPageDown)},
      {"Ins", ExtendedKey(scan::kInsert)},
      {"Del", ExtendedKey(scan::kDelete)},
      {"C-Left", ExtendedKey(scan::kCtrlLeft)},
      {"C-Right", ExtendedKey(scan::kCtrlRight)},
  }};
  return keys;
}

// Tries exact names before the patterns, and gives nothing for a token that fits neither. Names
// are case-sensitive.
std::optional<ScriptEvent> TokenEvent(std::string_view token) {
  ScriptEvent event;
  if (token == "snap") {
    event.kind = ScriptEvent::Kind::Snap;
    return event;
  }
  for (const NamedKey& named : NamedKeys()) {
    if (token != named.name) continue;
    event.key = named.key;
    return event;
  }
  if (token.size() >= 2 && token[0] == 'F') {  // F1 ... F10
    int number = 0;
    auto [end, ec] = std::from_chars(token.data() + 1, token.data() + token.size(), number);
    // The whole rest must be a number: "F10" passes, while "F1x" stops early and "F11" is out of
    // range, so both end as unknown tokens.
    if (ec == std::errc() && end == token.data() + token.size() && number >= 1 && number <= 10) {
      event.key = ExtendedKey(scan::FunctionKey(number));
      return event;
    }
  }
  if (token.size() == 3 && token[1] == '-' && std::islower(static_cast<unsigned char>(token[2]))) {
    const int letter = token[2] - 'a';
    if (token[0] == 'C') {
      // Ctrl with a letter is its place in the alphabet: <C-a> gives code 1, <C-z> code 26.
      event.key = std::string(1, static_cast<char>(letter + 1));
      return event;
    }
    if (token[0] == 'A') {
      event.key = ExtendedKey(kLetterScanCodes[letter]);
      return event;
    }
  }
  if (token.substr(0, 5) == "wait ") {
    long ticks = 0;
    const std::string_view digits = token.substr(5);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ticks);
    // "wait 18" leaves the digits "18". A negative count, trailing text or a number too large for
    // long is refused.
    if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
        ticks >= 0 && ticks <= 100'000'000) {
      event.kind = ScriptEvent::Kind::Wait;
      event.waitTicks = ticks;
      return event;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> NamedTokenOfKey(const std::string& key) {
  for (const NamedKey& named : NamedKeys()) {
    if (named.key == key) return std::string(named.name);
  }
  for (int n = 1; n <= 10; ++n) {
    if (key == ExtendedKey(scan::FunctionKey(n))) return "F" + std::to_string(n);
  }
  return std::nullopt;
}

std::optional<std::string> ScriptTextOfKey(const std::string& key) {
  // Names come first because a plain "<" would open a token when read back; it has to be written
  // as <lt>.
  if (std::optional<std::string> name = NamedTokenOfKey(key)) return "<" + *name + ">";
  if (key.size() == 1) {
    const auto code = static_cast<unsigned char>(key[0]);
    if (code >= key::Control('a') && code <= key::Control('z')) {
      return std::string("<C-") + static_cast<char>('a' + code - 1) + ">";
    }
    // Newline and carriage return are Ctrl+J and Ctrl+M above; every other
    // code is typed as its glyph.
    if (code == 0) return std::nullopt;
    return Utf8FromCp437(key);
  }
  if (key.size() == 2 && key[0] == '\0') {
    const int scanCode = static_cast<unsigned char>(key[1]);
    for (std::size_t letter = 0; letter < kLetterScanCodes.size(); ++letter) {
      if (kLetterScanCodes[letter] == scanCode) {
        return std::string("<A-") + static_cast<char>('a' + letter) + ">";
      }
    }
  }
  return std::nullopt;
}

// Stops at the first error. Events read before it stay in the result, so error must be checked
// before they are used.
ParsedScript ParseReplayScript(std::string_view utf8) {
  ParsedScript parsed;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char c = utf8[i];
    if (c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '<') {
      const std::size_t close = utf8.find('>', i + 1);
      if (close == std::string_view::npos) {
        parsed.error = "unclosed token at byte " + std::to_string(i);
        return parsed;
      }
      // For "<Up>" at byte 0, close is 3: the token is the 2 bytes from byte 1, and reading goes
      // on at byte 4.
      const std::string_view token = utf8.substr(i + 1, close - i - 1);
      std::optional<ScriptEvent> event = TokenEvent(token);
      if (!event) {
        parsed.error = "unknown token <" + std::string(token) + ">";
        return parsed;
      }
      parsed.events.push_back(std::move(*event));
      i = close + 1;
      continue;
    }
    // One UTF-8 character is one key.
    const std::optional<Utf8Character> character = DecodeUtf8(utf8.substr(i));
    if (!character) {
      parsed.error = "malformed UTF-8 at byte " + std::to_string(i);
      return parsed;
    }
    const std::size_t length = character->length;
    const std::string code = Cp437FromUtf8(utf8.substr(i, length));
    // A "?" stands for a character without a glyph. A typed question mark is one byte long, so the
    // length tells the two apart.
    if (length > 1 && code == "?") {
      parsed.error = "character at byte " + std::to_string(i) + " has no code page 437 glyph";
      return parsed;
    }
    parsed.events.push_back({ScriptEvent::Kind::Key, code, 0});
    i += length;
  }
  return parsed;
}

}  // namespace keldrix
