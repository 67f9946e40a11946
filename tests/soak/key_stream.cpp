// The random keys of the soak rounds, and random start times.
#include "key_stream.h"

#include "soak_harness.h"

namespace keldrix::soak {
namespace {

// The extended keys that have a script token, by name.
constexpr const char* kExtendedTokens[] = {
    "<F1>",   "<F2>",   "<F3>",  "<F4>",   "<F5>",     "<F6>",      "<F7>",   "<F8>",
    "<F9>",   "<F10>",  "<Up>",  "<Down>", "<Left>",   "<Right>",   "<Home>", "<End>",
    "<PgUp>", "<PgDn>", "<Ins>", "<Del>",  "<C-Left>", "<C-Right>",
};

const char* const kValueFragments[] = {
    "2.2k",  "470u",   "1e38k",
    "-5",    ".5",     "0",
    "0.0",   "1E300",  "&HFFFFFFFFFFFFFFFFFFFF",
    "600",   "700",    "601",
    "90",    "95",     "-90",
    "-135",  "30",     "1M",
    "3.3k",  "2.2K",   "10m",
    ".1u",   "1p",     "100",
    "470",   "1",      "60",
    "1e-45", "3.4e38", "1e39",
    "-0",    "9999",   "1k",
    "1m",    "1u",     "12345678",
    "..",    "1e",     "e5",
    "k",     "-",      "&H",
    "&HFF",  "1.2.3",  "5e-3",
    "1Ω",    "4.7µ",   "-1e38",
    "1e-38", "&H7FFF", "&H8000",
    "-&H1",  "1D5",    "2.2kk",
};

std::string FirstKeyOf(const std::string& piece) {
  for (const ScriptEvent& event : EventsOf(piece).events) {
    if (event.kind == ScriptEvent::Kind::Key) return event.key;
  }
  return "";
}

}  // namespace

KeyStream::KeyStream(std::uint64_t seed, long keyBudget) : random_(seed), budget_(keyBudget) {}

std::string KeyStream::Next(const ScreenState* screen) {
  // The menus are left by almost any digit, so their help pages would
  // hardly ever be seen without a little push.
  if (budget_ > 0 && screen != nullptr && AtMenu(*screen) && Below(100) < 5) {
    --budget_;
    return "<F1>";
  }
  while (budget_ > 0) {
    while (pending_.empty()) {  // a made-up value may come out empty
      for (const ScriptEvent& event : EventsOf(RandomPiece()).events) {
        pending_.push_back(event.kind == ScriptEvent::Kind::Wait
                               ? "<wait " + std::to_string(event.waitTicks) + ">"
                               : ScriptTextOfKey(event.key));
      }
    }
    const std::string next = pending_.front();
    pending_.pop_front();
    --budget_;
    // Most of the time, steer around the two ways out so runs go deep.
    if (screen != nullptr && Below(100) >= 3) {
      const std::string key = FirstKeyOf(next);
      if ((AtMainMenu(*screen) && IsThree(key)) ||
          (AtNavigationBar(*screen) && IsExitLetter(key))) {
        continue;
      }
    }
    return next;
  }
  return "";
}

std::string KeyStream::RandomPiece() {
  const int roll = Below(100);
  if (roll < 24) return std::string(1, static_cast<char>('0' + Below(10)));
  if (roll < 34) return std::string(1, "rlmeRLME"[Below(8)]);
  if (roll < 46) return "<Enter>";
  if (roll < 49) return "<Esc>";
  if (roll < 52) return "<BS>";
  if (roll < 53) return "<Tab>";
  if (roll < 61) {
    constexpr int kTokens = sizeof kExtendedTokens / sizeof kExtendedTokens[0];
    const int pick = Below(kTokens + 6);
    if (pick < kTokens) return kExtendedTokens[pick];
    return std::string("<A-") + char('a' + Below(26)) + ">";
  }
  if (roll < 63) {  // one key held down: a field filled past its width, a run of refusals
    const std::string one = Below(2) == 0 ? RandomPiece() : std::string(1, '0' + Below(10));
    std::string held;
    const int times = 10 + Below(200);
    for (int i = 0; i < times; ++i) held += one;
    return held;
  }
  if (roll < 68) {
    return ScriptTextOfKey(std::string(1, static_cast<char>(1 + Below(255))));
  }
  if (roll < 69) return ScriptTextOfKey(ExtendedKey(Below(256)));  // any scan code
  if (roll < 73) {
    const int scale = Below(100);
    // At least one tick: a script that ends in a pause of nothing is over.
    const long ticks = 1 + (scale < 70 ? Below(40) : scale < 95 ? Below(400) : Below(100'000));
    return "<wait " + std::to_string(ticks) + ">" + RandomPiece();
  }
  std::string value = ValueFragment();
  if (Below(4) != 0) value += "<Enter>";
  return value;
}

std::string KeyStream::ValueFragment() {
  constexpr int kFixed = sizeof kValueFragments / sizeof kValueFragments[0];
  if (Below(10) < 7) return kValueFragments[Below(kFixed)];
  // A made-up number: sign, digits, a point, an exponent, a unit letter.
  std::string text;
  if (Below(4) == 0) text += '-';
  const int digits = Below(12);
  for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + Below(10));
  if (Below(3) == 0) {
    text += '.';
    const int decimals = Below(8);
    for (int i = 0; i < decimals; ++i) text += static_cast<char>('0' + Below(10));
  }
  if (Below(4) == 0) {
    text += "eEdD"[Below(4)];
    if (Below(2) == 0) text += "+-"[Below(2)];
    text += std::to_string(Below(400));
  }
  if (Below(2) == 0) text += "pnumkKMG"[Below(8)];
  return text;
}

VirtualStartTime RandomStartTime(std::mt19937_64& random) {
  auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  VirtualStartTime start;
  start.year = 1980 + below(120);
  start.month = 1 + below(12);
  const bool leap = (start.year % 4 == 0 && start.year % 100 != 0) || start.year % 400 == 0;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int monthDays = kDays[start.month - 1] + (start.month == 2 && leap);
  start.day = below(3) == 0 ? monthDays : 1 + below(monthDays);
  if (below(5) < 2) {
    start.hour = 23;
    start.minute = 59;
    start.second = 30 + below(30);
  } else {
    start.hour = below(24);
    start.minute = below(60);
    start.second = below(60);
  }
  return start;
}

}  // namespace keldrix::soak
