#include "platform/replay_script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "platform/cp437.h"
#include "platform/pc_scan_codes.h"

namespace keldrix {
namespace {

struct NamedKey {
  std::string_view name;
  int code;       // ordinary key code, or -1
  int scanCode;   // extended key scan code when code is -1
};

constexpr std::array<NamedKey, 20> kNamedKeys = {{
    {"Enter", 13, 0},   {"Esc", 27, 0},      {"BS", 8, 0},        {"Tab", 9, 0},
    {"Up", -1, 72},     {"Down", -1, 80},    {"Left", -1, 75},    {"Right", -1, 77},
    {"Home", -1, 71},   {"End", -1, 79},     {"PgUp", -1, 73},    {"PgDn", -1, 81},
    {"Ins", -1, 82},    {"Del", -1, 83},     {"C-Left", -1, 115}, {"C-Right", -1, 116},
    {"lt", '<', 0},     {"F10", -1, 68},     {"snap", -2, 0},     {"F1", -1, 59},
}};

std::optional<ScriptEvent> TokenEvent(std::string_view token) {
  ScriptEvent event;
  for (const NamedKey& named : kNamedKeys) {
    if (token != named.name) continue;
    if (named.code == -2) {
      event.kind = ScriptEvent::Kind::Snap;
    } else if (named.code >= 0) {
      event.key = std::string(1, static_cast<char>(named.code));
    } else {
      event.key = ExtendedKey(named.scanCode);
    }
    return event;
  }
  if (token.size() >= 2 && token[0] == 'F') {  // F2 ... F9
    int number = 0;
    auto [end, ec] = std::from_chars(token.data() + 1, token.data() + token.size(), number);
    if (ec == std::errc() && end == token.data() + token.size() && number >= 1 && number <= 10) {
      event.key = ExtendedKey(58 + number);
      return event;
    }
  }
  if (token.size() == 3 && token[1] == '-' && std::islower(static_cast<unsigned char>(token[2]))) {
    const int letter = token[2] - 'a';
    if (token[0] == 'C') {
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

std::string ExtendedKey(int scanCode) {
  std::string key(1, '\0');
  key += static_cast<char>(scanCode);
  return key;
}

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
    const auto lead = static_cast<unsigned char>(c);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
      parsed.error = "malformed UTF-8 at byte " + std::to_string(i);
      return parsed;
    }
    const std::string code = Cp437FromUtf8(utf8.substr(i, length));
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
