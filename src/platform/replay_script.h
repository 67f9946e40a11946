// The key script of keldrix-replay and of the whole-flow tests.
//
// A script is UTF-8 text; each character is one key press, except newline
// and carriage return (ignored) and "<", which opens a token such as
// <Enter>, <F1>, <C-Left>, <A-n>, <lt>, <wait 18> or <snap>. A character
// with a code page 437 glyph (µ, Ω, ±) is typed as that code.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_scan_codes.h"  // the key texts events carry

namespace keldrix {

struct ScriptEvent {
  enum class Kind { Key, Wait, Snap };
  Kind kind = Kind::Key;
  std::string key;     // Key: the PollKey text ("\0" + scan code for extended keys)
  long waitTicks = 0;  // Wait: clock ticks with no key
};

struct ParsedScript {
  std::vector<ScriptEvent> events;
  std::string error;  // empty when the script is valid
};

ParsedScript ParseReplayScript(std::string_view utf8);

// The token that types `key` by its name (<Enter>, <F1>, <C-Left>, <lt>),
// without the angle brackets; nothing for a key the script types otherwise.
std::optional<std::string> NamedTokenOfKey(const std::string& key);

// The script text that types `key`, so that a run's keys can be written
// down and typed again: a character as its glyph (UTF-8), a named key as
// its token (<Enter>, <lt>), Ctrl and Alt with a letter as <C-x> and <A-x>.
// Nothing for a key no script types (F11, Shift+Tab, Alt with a digit, the
// refused key).
std::optional<std::string> ScriptTextOfKey(const std::string& key);

}  // namespace keldrix
