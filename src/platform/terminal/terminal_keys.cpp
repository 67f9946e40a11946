#include "platform/terminal/terminal_keys.h"

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/pc_scan_codes.h"
#include "platform/terminal/curses_wide.h"
#include "platform/terminal/key_spellings.h"
#include "platform/terminal/output_capabilities.h"

namespace keldrix {
namespace {

// Codes for keys the terminal description does not name. The library keeps
// key codes in 16 bits and numbers its own extended keys from just above
// KEY_MAX, so this range stays clear of them.
constexpr int kPrivateCodeBase = 0x3000;

// The library's standard key codes and the PC keys they stand for.
std::vector<std::pair<int, std::string>> StandardKeys() {
  std::vector<std::pair<int, std::string>> keys = {
      {KEY_HOME, ExtendedKey(scan::kHome)},
      {KEY_END, ExtendedKey(scan::kEnd)},
      {KEY_UP, ExtendedKey(scan::kUp)},
      {KEY_DOWN, ExtendedKey(scan::kDown)},
      {KEY_LEFT, ExtendedKey(scan::kLeft)},
      {KEY_RIGHT, ExtendedKey(scan::kRight)},
      {KEY_PPAGE, ExtendedKey(scan::kPageUp)},
      {KEY_NPAGE, ExtendedKey(scan::kPageDown)},
      {KEY_IC, ExtendedKey(scan::kInsert)},
      {KEY_DC, ExtendedKey(scan::kDelete)},
      {KEY_BTAB, ExtendedKey(scan::kShiftTab)},
      {KEY_F(11), ExtendedKey(scan::kF11)},
      {KEY_F(12), ExtendedKey(scan::kF12)},
      {KEY_BACKSPACE, OrdinaryKey(8)},
      {KEY_ENTER, OrdinaryKey(13)},
      // The keypad's corners, as some descriptions name them.
      {KEY_A1, ExtendedKey(scan::kHome)},
      {KEY_A3, ExtendedKey(scan::kPageUp)},
      {KEY_C1, ExtendedKey(scan::kEnd)},
      {KEY_C3, ExtendedKey(scan::kPageDown)},
      // A resize is noticed through its signal, not as a key.
      {KEY_RESIZE, ""},
  };
  for (int k = 0; k < 10; ++k) keys.push_back({KEY_F(1 + k), ExtendedKey(scan::kF1 + k)});
  return keys;
}

// The key code the library gives the key of capability `name`, if the
// description has it.
std::optional<int> CodeOfCapability(const char* name) {
  const std::string sequence = StringCapability(name);
  if (sequence.empty()) return std::nullopt;
  const int code = key_defined(sequence.c_str());
  if (code <= 0) return std::nullopt;
  return code;
}

}  // namespace

std::map<int, std::string> SetUpKeyboard() {
  cbreak();
  noecho();
  nonl();
  AcceptEightBitInput();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMillis);

  std::map<int, std::string> keyCodes;
  // The code each key's missing spellings are bound to: the first listed.
  std::map<std::string, int> codeOfKey;
  for (const auto& [code, key] : StandardKeys()) {
    keyCodes[code] = key;
    if (!key.empty()) codeOfKey.emplace(key, code);
  }
  const std::pair<const char*, int> wordMoves[] = {{"kLFT5", scan::kCtrlLeft},
                                                   {"kRIT5", scan::kCtrlRight}};
  for (const auto& [capability, scanCode] : wordMoves) {
    const int code = CodeOfCapability(capability).value_or(kPrivateCodeBase + scanCode);
    keyCodes[code] = ExtendedKey(scanCode);
    codeOfKey.emplace(ExtendedKey(scanCode), code);
  }

  for (const KeySpelling& spelling : KeySpellings()) {
    const int wanted = codeOfKey.at(spelling.key);
    const char* sequence = spelling.sequence.c_str();
    const int existing = key_defined(sequence);
    if (existing > 0) {
      const auto known = keyCodes.find(existing);
      if (known != keyCodes.end() && known->second == spelling.key) continue;
      define_key(sequence, 0);  // bound to some other key: take it over
    }
    define_key(sequence, wanted);
  }
  return keyCodes;
}

int DrainKeyboard(KeyDecoder& decoder, const std::function<std::int64_t()>& now) {
  // The library reads one byte at a time. Everything read here was waiting
  // together, so all of it carries the moment the reading began: a program
  // held up between two reads on a busy machine would otherwise see a pause
  // in the middle of a sequence that arrived whole, and type its rest as
  // keys.
  const std::int64_t arrived = now();
  int count = 0;
  for (;;) {
    const int item = wgetch(stdscr);
    if (item == ERR) break;
    decoder.Feed(item >= KEY_MIN ? TerminalInput::KeyCode(item) : TerminalInput::Byte(item & 0xFF),
                 arrived);
    ++count;
  }
  return count;
}

}  // namespace keldrix
