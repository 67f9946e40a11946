#include "platform/browser/browser_keys.h"

#include <array>
#include <optional>

#include "platform/cp437.h"
#include "platform/pc_scan_codes.h"
#include "platform/utf8.h"

namespace keldrix {
namespace {

struct NamedKey {
  std::string_view name;  // KeyboardEvent.key
  int code;               // the character code, or the scan code when `extended`
  bool extended;
};

constexpr std::array kNamedKeys = {
    NamedKey{"Enter", key::kEnter, false},
    NamedKey{"Escape", key::kEsc, false},
    NamedKey{"Backspace", key::kBackspace, false},
    NamedKey{"Tab", key::kTab, false},
    NamedKey{"ArrowUp", scan::kUp, true},
    NamedKey{"ArrowDown", scan::kDown, true},
    NamedKey{"ArrowLeft", scan::kLeft, true},
    NamedKey{"ArrowRight", scan::kRight, true},
    NamedKey{"Home", scan::kHome, true},
    NamedKey{"End", scan::kEnd, true},
    NamedKey{"PageUp", scan::kPageUp, true},
    NamedKey{"PageDown", scan::kPageDown, true},
    NamedKey{"Insert", scan::kInsert, true},
    NamedKey{"Delete", scan::kDelete, true},
    NamedKey{"F11", scan::kF11, true},
    NamedKey{"F12", scan::kF12, true},
};

std::optional<std::string> NamedPcKey(const BrowserKeyEvent& event) {
  const std::string_view name = event.key;
  // F1 to F10.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int number = 0;
    for (char c : name.substr(1)) number = c >= '0' && c <= '9' ? number * 10 + (c - '0') : -100;
    if (number >= 1 && number <= 10) return ExtendedKey(scan::FunctionKey(number));
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.name != name) continue;
    if (event.ctrl && named.code == scan::kLeft) return ExtendedKey(scan::kCtrlLeft);
    if (event.ctrl && named.code == scan::kRight) return ExtendedKey(scan::kCtrlRight);
    if (event.shift && named.code == key::kTab && !named.extended) {
      return ExtendedKey(scan::kShiftTab);
    }
    return named.extended ? ExtendedKey(named.code) : OrdinaryKey(named.code);
  }
  return std::nullopt;
}

// The letter a to z that a Ctrl or Alt press means: the one the layout
// types when it types a plain letter (Ctrl+A on a French keyboard is the
// key marked A), otherwise the one at the key's position (Option+A on a
// Mac types "å" but is Alt+A); 0 for neither.
char LetterOf(const BrowserKeyEvent& event) {
  if (event.key.size() == 1) {
    const char c = event.key[0];
    if (c >= 'a' && c <= 'z') return c;
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  }
  const std::string_view code = event.code;
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<char>(code[3] - 'A' + 'a');
  }
  return 0;
}

// The digit of an Alt press, by the same rule (on a French keyboard the
// digits are shifted: Alt+& is Alt+1).
char DigitOf(const BrowserKeyEvent& event) {
  if (event.key.size() == 1 && event.key[0] >= '0' && event.key[0] <= '9') return event.key[0];
  const std::string_view code = event.code;
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return code[5];
  }
  return 0;
}

// The one character `text` holds, if it holds exactly one well-formed one.
std::optional<char32_t> SingleCharacter(std::string_view text) {
  const std::optional<Utf8Character> character = DecodeUtf8(text);
  if (!character || character->length != text.size()) return std::nullopt;
  return character->codePoint;
}

// The scan code Alt gives a letter or digit, as on the PC keyboard.
std::optional<int> AltScanCodeOf(char c) {
  if (c >= '1' && c <= '9') return scan::kAltOne + (c - '1');
  if (c == '0') return scan::kAltZero;
  return LetterScanCode(c);
}

// A typed character: its code page 437 code, or refused when the code page
// has no glyph for it.
std::string KeyOfCharacter(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return OrdinaryKey(static_cast<int>(character));
  if (const std::optional<std::uint8_t> code = CodeOfGlyph(character)) return OrdinaryKey(*code);
  return RefusedKey();
}

}  // namespace

std::string PcKeyOfBrowserKey(const BrowserKeyEvent& event) {
  // Ctrl with Alt is how some systems type AltGr characters (@ on a German
  // keyboard): the character counts.
  const bool altGraph = event.ctrl && event.alt;
  if (auto named = NamedPcKey(event)) {
    return event.alt && !altGraph ? RefusedKey() : *named;
  }
  const std::optional<char32_t> character = SingleCharacter(event.key);
  if (!character) return "";  // Shift, Dead, Unidentified and the like
  if (!altGraph && event.alt) {
    const char letter = LetterOf(event);
    const std::optional<int> scanCode = AltScanCodeOf(letter != 0 ? letter : DigitOf(event));
    return scanCode ? ExtendedKey(*scanCode) : RefusedKey();
  }
  if (!altGraph && event.ctrl) {
    const char letter = LetterOf(event);
    return letter != 0 ? OrdinaryKey(key::Control(letter)) : "";
  }
  return KeyOfCharacter(*character);
}

}  // namespace keldrix
