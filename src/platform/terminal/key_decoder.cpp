#include "platform/terminal/key_decoder.h"

#include <utility>

#include "platform/cp437.h"
#include "platform/pc_scan_codes.h"
#include "platform/utf8.h"

namespace keldrix {
namespace {

constexpr int kDelete = 127;  // what Backspace sends on most terminals
// A control sequence with more parameter bytes than this is not one a
// keyboard sends (the longest, a modified key in xterm's other-keys mode,
// has about ten); it is refused there and then, so that a stream of
// garbage cannot hold keys back.
constexpr int kLongestSequence = 16;

bool IsParameterOrIntermediate(int c) {
  return c >= 0x20 && c <= 0x3F;
}
bool IsFinalByte(int c) {
  return c >= 0x40 && c <= 0x7E;
}
// The lead of a character of more than one byte; length 0 for any other
// byte.
Utf8Lead MultiByteLead(int byte) {
  const Utf8Lead lead = Utf8LeadOf(static_cast<unsigned char>(byte));
  return lead.length > 1 ? lead : Utf8Lead{};
}

}  // namespace

std::optional<int> AltScanCodeOf(int c) {
  if (const std::optional<int> letter = LetterScanCode(c)) return letter;
  if (c >= '1' && c <= '9') return scan::kAltOne + (c - '1');
  if (c == '0') return scan::kAltZero;
  return std::nullopt;
}

std::string KeyOfCharacter(int codePoint) {
  if (codePoint == 0) return ExtendedKey(scan::kCtrlAt);
  if (codePoint == kDelete) return OrdinaryKey(key::kBackspace);
  if (codePoint > 0 && codePoint < 0x80) return OrdinaryKey(codePoint);
  if (codePoint < 0 || codePoint > 0x10FFFF) return RefusedKey();
  if (const auto code = CodeOfGlyph(static_cast<char32_t>(codePoint))) return OrdinaryKey(*code);
  return RefusedKey();
}

KeyDecoder::KeyDecoder(std::map<int, std::string> keyCodes, std::int64_t escapeWindowNanos)
    : keyCodes_(std::move(keyCodes)), escapeWindow_(escapeWindowNanos) {}

void KeyDecoder::Feed(TerminalInput input, std::int64_t nowNanos) {
  Expire(nowNanos);
  bool taken = false;
  switch (state_) {
    case State::Ground:
      break;
    case State::Escape:
      taken = FeedAfterEscape(input);
      break;
    case State::Utf8:
      taken = FeedUtf8(input);
      break;
    default:
      taken = FeedInSequence(input);
      break;
  }
  if (!taken) FeedGround(input);
  lastItemNanos_ = nowNanos;
}

void KeyDecoder::Expire(std::int64_t nowNanos) {
  const auto deadline = ExpiryDeadline();
  if (!deadline || nowNanos < *deadline) return;
  switch (state_) {
    case State::Escape:
      Finish(OrdinaryKey(key::kEsc));
      break;
    case State::SingleShift:  // Esc O on its own is Alt+O
      Finish(ExtendedKey(*AltScanCodeOf('O')));
      break;
    case State::OverlongSequence:  // refused when it grew too long
      state_ = State::Ground;
      break;
    default:  // Alt+[ or a sequence that never ended
      Finish(RefusedKey());
      break;
  }
}

std::optional<std::int64_t> KeyDecoder::ExpiryDeadline() const {
  if (state_ == State::Ground) return std::nullopt;
  return lastItemNanos_ + escapeWindow_;
}

void KeyDecoder::FeedGround(TerminalInput input) {
  if (input.kind == TerminalInput::Kind::KeyCode) {
    const auto found = keyCodes_.find(input.value);
    if (found == keyCodes_.end()) {
      Emit(RefusedKey());
    } else if (!found->second.empty()) {
      Emit(found->second);
    }
    return;
  }
  const int byte = input.value;
  if (byte == key::kEsc) {
    state_ = State::Escape;
    return;
  }
  if (byte < 0x80) {
    Emit(KeyOfCharacter(byte));
    return;
  }
  const Utf8Lead lead = MultiByteLead(byte);
  if (lead.length == 0) {
    Emit(RefusedKey());  // a stray continuation byte, or one UTF-8 never uses
    return;
  }
  StartUtf8(lead.length, static_cast<int>(lead.bits), false);
}

void KeyDecoder::StartUtf8(int length, int bits, bool afterEscape) {
  state_ = State::Utf8;
  utf8Length_ = length;
  utf8Missing_ = length - 1;
  codePoint_ = bits;
  altered_ = afterEscape;
}

bool KeyDecoder::FeedUtf8(TerminalInput input) {
  const auto byte = static_cast<unsigned char>(input.value);
  if (input.kind != TerminalInput::Kind::Byte || !IsUtf8Continuation(byte)) {
    Finish(RefusedKey());  // cut short; the item starts afresh
    return false;
  }
  codePoint_ = static_cast<int>(AddUtf8Continuation(static_cast<char32_t>(codePoint_), byte));
  if (--utf8Missing_ > 0) return true;
  const bool malformed = !IsWellFormedUtf8(static_cast<char32_t>(codePoint_), utf8Length_);
  Finish(malformed || altered_ ? RefusedKey() : KeyOfCharacter(codePoint_));
  return true;
}

bool KeyDecoder::FeedAfterEscape(TerminalInput input) {
  if (input.kind == TerminalInput::Kind::Byte) {
    const int c = input.value;
    if (c == key::kEsc) {  // Esc pressed twice: the first stands alone
      Emit(OrdinaryKey(key::kEsc));
      return true;  // still in the escape state, for the second
    }
    if (c == '[') {
      state_ = State::ControlSequence;
      sequenceLength_ = 0;
      return true;
    }
    if (c == 'O') {
      state_ = State::SingleShift;
      return true;
    }
    if (const auto scan = AltScanCodeOf(c)) {
      Finish(ExtendedKey(*scan));
      return true;
    }
    // Alt with a character of more than one byte: refused once it is whole.
    if (const Utf8Lead lead = MultiByteLead(c); lead.length > 0) {
      StartUtf8(lead.length, static_cast<int>(lead.bits), true);
      return true;
    }
  }
  // Alt with anything else (a function key, punctuation, Enter): one key
  // that nothing accepts.
  Finish(RefusedKey());
  return true;
}

bool KeyDecoder::FeedInSequence(TerminalInput input) {
  const bool character = input.kind == TerminalInput::Kind::Byte;
  const int c = input.value;
  if (state_ == State::SingleShift || state_ == State::LinuxFunction) {
    if (character && c >= 0x20 && c <= 0x7E) {
      Finish(RefusedKey());
      return true;
    }
    Finish(RefusedKey());  // the sequence broke off; the item starts afresh
    return false;
  }
  // A control sequence: parameters and intermediates, then one final byte.
  if (character && c == '[' && sequenceLength_ == 0) {  // the Linux console's Esc [ [ x
    state_ = State::LinuxFunction;
    return true;
  }
  if (character && IsParameterOrIntermediate(c)) {
    if (state_ == State::OverlongSequence) return true;
    if (++sequenceLength_ >= kLongestSequence) {
      Emit(RefusedKey());
      state_ = State::OverlongSequence;
    }
    return true;
  }
  if (state_ == State::OverlongSequence) {
    state_ = State::Ground;
    return character && IsFinalByte(c);  // its final byte ends it quietly
  }
  Finish(RefusedKey());
  // A final byte ends the sequence; anything else broke it off and starts
  // afresh.
  return character && IsFinalByte(c);
}

void KeyDecoder::Emit(std::string key) {
  if (!keys_.Put(std::move(key))) ++lostKeys_;
}

void KeyDecoder::Finish(std::string key) {
  Emit(std::move(key));
  state_ = State::Ground;
}

}  // namespace keldrix
