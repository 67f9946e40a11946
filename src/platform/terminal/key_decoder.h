// Turns what the terminal's keyboard input delivers into the PC keys that
// the program reads.
//
// The curses library has already matched the escape sequences it knows
// (from the terminal description and the variants added by
// terminal_keys.cpp), so the decoder is fed two kinds of items: the bytes
// the library did not match and its key codes. What is left for it is
// what no table can settle: an Esc on its own against an Esc that begins
// Alt+letter or an escape sequence the library did not know, and the UTF-8
// encoding of typed characters. An Esc becomes a key of its own once the
// escape window has passed without a following item; what follows within
// the window belongs to it. An unknown sequence, or a malformed UTF-8 one,
// becomes one refused key, however long it is: a control sequence that
// runs on past any a keyboard sends is refused at that point and the rest
// of it is passed over, so that garbage neither waits as a pending run nor
// turns into keys.
//
// Decoded keys wait in a KeyboardBuffer; a key decoded when it is full is
// lost and counted, for the platform to answer with the refusal chime.
//
// The class is pure: it is told the time with every item and never reads a
// clock, so a test can replay any timing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/keyboard_buffer.h"
#include "platform/pc_scan_codes.h"

namespace keldrix {

// One item of keyboard input.
struct TerminalInput {
  enum class Kind { Byte, KeyCode };
  Kind kind = Kind::Byte;
  int value = 0;  // a byte 0-255, or a key code of the curses library

  static TerminalInput Byte(int byte) { return {Kind::Byte, byte}; }
  static TerminalInput KeyCode(int code) { return {Kind::KeyCode, code}; }
};

// The PC scan code of a letter or digit as Alt gives it (Alt+N is 0, 49);
// nullopt for any other character.
std::optional<int> AltScanCodeOf(int character);

// The PC key of a typed character: control characters as their code,
// Backspace's DEL as 8, characters with a code page 437 glyph as that code,
// anything else refused.
std::string KeyOfCharacter(int codePoint);

class KeyDecoder {
 public:
  // `keyCodes` names the PC key of each key code of the curses library; an
  // empty text means the code is ignored (a resize notification), and a
  // code not listed is refused. `escapeWindowNanos` is how soon after an
  // Esc the next item must come to belong to it.
  KeyDecoder(std::map<int, std::string> keyCodes, std::int64_t escapeWindowNanos);

  // Feeds one item, received at `nowNanos` (never earlier than the last).
  void Feed(TerminalInput input, std::int64_t nowNanos);
  // Lets time pass: a pending Esc or unfinished sequence whose window has
  // ended at `nowNanos` becomes its key.
  void Expire(std::int64_t nowNanos);
  // The moment at which Expire will have something to do, if anything is
  // pending.
  std::optional<std::int64_t> ExpiryDeadline() const;

  bool HasKey() const { return !keys_.Empty(); }
  // The oldest decoded key, or "" when none is ready.
  std::string TakeKey() { return keys_.Take(); }
  // How many keys were lost to a full buffer since the last call.
  int TakeLostKeys() { return std::exchange(lostKeys_, 0); }

 private:
  enum class State {
    Ground,
    Escape,
    ControlSequence,
    SingleShift,
    LinuxFunction,
    Utf8,
    OverlongSequence,  // already refused; the rest of it is passed over
  };

  void FeedGround(TerminalInput input);
  // Each handles the item in its state; false when the item must be fed
  // afresh in the ground state.
  bool FeedAfterEscape(TerminalInput input);
  bool FeedInSequence(TerminalInput input);
  bool FeedUtf8(TerminalInput input);
  // Starts a character of `length` bytes whose first carries `bits`.
  void StartUtf8(int length, int bits, bool afterEscape);
  void Emit(std::string key);
  void Finish(std::string key);  // emits and returns to the ground state

  std::map<int, std::string> keyCodes_;
  std::int64_t escapeWindow_;
  State state_ = State::Ground;
  std::int64_t lastItemNanos_ = 0;
  int sequenceLength_ = 0;
  int utf8Missing_ = 0;  // continuation bytes still to come
  int utf8Length_ = 0;
  int codePoint_ = 0;
  bool altered_ = false;  // the character follows an Esc (Alt+character)
  KeyboardBuffer keys_;
  int lostKeys_ = 0;
};

}  // namespace keldrix
