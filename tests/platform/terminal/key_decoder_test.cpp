// The key decoder on its own: what an Esc means depending on what follows
// and when, unknown sequences as one refused key, typed UTF-8 characters,
// the bounded keyboard buffer, and a seeded fuzz of random input.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/pc_scan_codes.h"

namespace keldrix {
namespace {

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kWindow = 5 * kMs;
constexpr int kLeftCode = 400;
constexpr int kResizeCode = 401;

// Feeds items at given moments and collects every key once all has expired.
// Keys are taken as soon as they are decoded, as by a program that keeps up
// with the typing, so that the keyboard buffer never fills.
struct Feeder {
  KeyDecoder decoder{{{kLeftCode, ExtendedKey(75)}, {kResizeCode, ""}}, kWindow};
  std::int64_t now = 1000 * kMs;
  std::vector<std::string> taken;

  Feeder& Bytes(std::string_view bytes, std::int64_t gap = 0) {
    for (char c : bytes) {
      now += gap;
      decoder.Feed(TerminalInput::Byte(static_cast<unsigned char>(c)), now);
      TakeAll();
    }
    return *this;
  }
  Feeder& Code(int code, std::int64_t gap = 0) {
    now += gap;
    decoder.Feed(TerminalInput::KeyCode(code), now);
    TakeAll();
    return *this;
  }
  void TakeAll() {
    while (decoder.HasKey()) taken.push_back(decoder.TakeKey());
  }
  std::vector<std::string> Keys() {
    decoder.Expire(now + 1000 * kMs);
    TakeAll();
    return taken;
  }
};

using Keys = std::vector<std::string>;

TEST(KeyDecoder, EscapeMeaningDependsOnWhatFollowsWithinTheWindow) {
  const std::int64_t inside = kWindow / 2, outside = kWindow + kMs;
  EXPECT_EQ(Feeder().Bytes("\x1b").Keys(), Keys{OrdinaryKey(27)});
  EXPECT_EQ(Feeder()
                .Bytes("\x1b"
                       "a")
                .Keys(),
            Keys{ExtendedKey(30)});  // Alt+A
  EXPECT_EQ(Feeder()
                .Bytes("\x1b"
                       "N")
                .Keys(),
            Keys{ExtendedKey(49)});  // Alt+N, shifted
  EXPECT_EQ(Feeder()
                .Bytes("\x1b"
                       "0")
                .Keys(),
            Keys{ExtendedKey(129)});  // Alt+0
  EXPECT_EQ(Feeder().Bytes("\x1b").Bytes("a", inside).Keys(), Keys{ExtendedKey(30)});
  // A key typed after the window is a key of its own, never merged.
  EXPECT_EQ(Feeder().Bytes("\x1b").Bytes("a", outside).Keys(), (Keys{OrdinaryKey(27), "a"}));
  EXPECT_EQ(Feeder().Bytes("\x1b\x1b").Keys(), (Keys{OrdinaryKey(27), OrdinaryKey(27)}));
  EXPECT_EQ(Feeder()
                .Bytes("\x1b\x1b"
                       "a")
                .Keys(),
            (Keys{OrdinaryKey(27), ExtendedKey(30)}));
  // Esc with a function key or punctuation: one key nobody accepts.
  EXPECT_EQ(Feeder().Bytes("\x1b").Code(kLeftCode).Keys(), Keys{ExtendedKey(0)});
  EXPECT_EQ(Feeder().Bytes("\x1b!").Keys(), Keys{ExtendedKey(0)});
  EXPECT_EQ(Feeder().Bytes("\x1bO").Keys(), Keys{ExtendedKey(24)});  // Alt+O alone
}

TEST(KeyDecoder, LoneEscapeIsReadyOnlyOnceTheWindowHasPassed) {
  KeyDecoder decoder({}, kWindow);
  decoder.Feed(TerminalInput::Byte(27), 10 * kMs);
  ASSERT_EQ(decoder.ExpiryDeadline(), 10 * kMs + kWindow);
  decoder.Expire(10 * kMs + kWindow - 1);
  EXPECT_FALSE(decoder.HasKey());
  decoder.Expire(10 * kMs + kWindow);
  EXPECT_EQ(decoder.TakeKey(), OrdinaryKey(27));
  EXPECT_FALSE(decoder.ExpiryDeadline().has_value());
  EXPECT_EQ(decoder.TakeKey(), "");
}

TEST(KeyDecoder, UnknownSequencesAreOneRefusedKeyEach) {
  EXPECT_EQ(Feeder().Bytes("\x1b[1;3A").Keys(), Keys{ExtendedKey(0)});  // Alt+Up
  EXPECT_EQ(Feeder().Bytes("\x1b[25~\x1b[99;99;99~").Keys(),
            (Keys{ExtendedKey(0), ExtendedKey(0)}));
  EXPECT_EQ(Feeder()
                .Bytes("\x1bOx"
                       "b")
                .Keys(),
            (Keys{ExtendedKey(0), "b"}));
  EXPECT_EQ(Feeder()
                .Bytes("\x1b[[F"
                       "c")
                .Keys(),
            (Keys{ExtendedKey(0), "c"}));
  // A sequence cut short by another key, and one that never ends.
  EXPECT_EQ(Feeder().Bytes("\x1b[12").Code(kLeftCode).Keys(),
            (Keys{ExtendedKey(0), ExtendedKey(75)}));
  EXPECT_EQ(Feeder().Bytes("\x1b[12").Keys(), Keys{ExtendedKey(0)});
  EXPECT_EQ(Feeder().Bytes("\x1b[").Keys(), Keys{ExtendedKey(0)});
}

TEST(KeyDecoder, OverlongSequenceIsRefusedAtOnceAndTheRestPassedOver) {
  const std::string run = "\x1b[" + std::string(300, ';');
  {
    Feeder feeder;  // refused within its first few bytes, not held pending
    feeder.Bytes("\x1b[" + std::string(16, '1'));
    EXPECT_EQ(feeder.taken, Keys{ExtendedKey(0)});
  }
  // However it ends, the whole run is that one key and typing goes on.
  EXPECT_EQ(Feeder().Bytes(run + "A3").Keys(), (Keys{ExtendedKey(0), "3"}));
  EXPECT_EQ(Feeder().Bytes(run).Bytes("3", 2 * kWindow).Keys(), (Keys{ExtendedKey(0), "3"}));
  EXPECT_EQ(Feeder().Bytes(run).Code(kLeftCode).Keys(), (Keys{ExtendedKey(0), ExtendedKey(75)}));
  EXPECT_EQ(Feeder().Bytes(run + "\x1b[A").Keys(), (Keys{ExtendedKey(0), ExtendedKey(0)}));
  // A sequence of keyboard length is still read whole.
  EXPECT_EQ(Feeder().Bytes("\x1b[27;5;13~x").Keys(), (Keys{ExtendedKey(0), "x"}));
}

TEST(KeyDecoder, FullKeyboardBufferLosesKeysAndCountsThem) {
  KeyDecoder decoder({}, kWindow);
  std::int64_t now = 1000 * kMs;
  for (int k = 0; k < 20; ++k) decoder.Feed(TerminalInput::Byte('a' + k), now += kMs);
  EXPECT_EQ(decoder.TakeLostKeys(), 5);
  EXPECT_EQ(decoder.TakeLostKeys(), 0);  // counted once
  EXPECT_EQ(decoder.TakeKey(), "a");
  decoder.Feed(TerminalInput::Byte('z'), now += kMs);  // room for one again
  decoder.Feed(TerminalInput::Byte('y'), now += kMs);
  EXPECT_EQ(decoder.TakeLostKeys(), 1);
  std::string rest;
  while (decoder.HasKey()) rest += decoder.TakeKey();
  EXPECT_EQ(rest, "bcdefghijklmnoz");
  // A lone Esc that expires into a full buffer is lost the same way.
  for (int k = 0; k < 15; ++k) decoder.Feed(TerminalInput::Byte('k'), now += kMs);
  decoder.Feed(TerminalInput::Byte(27), now += kMs);
  decoder.Expire(now + 2 * kWindow);
  EXPECT_EQ(decoder.TakeLostKeys(), 1);
}

TEST(KeyDecoder, TypedCharactersAndKeyCodes) {
  struct Case {
    std::string typed;
    Keys keys;
  } cases[] = {
      {"7", {"7"}},
      {"k", {"k"}},
      {"\r", {OrdinaryKey(13)}},
      {"\x7f", {OrdinaryKey(8)}},  // Backspace as most terminals send it
      {"\b", {OrdinaryKey(8)}},
      {"\x04", {OrdinaryKey(4)}},
      {"\x14", {OrdinaryKey(20)}},
      {"\t", {OrdinaryKey(9)}},
      {std::string(1, '\0'), {ExtendedKey(3)}},
      {"µ", {OrdinaryKey(230)}},
      {"Ω", {OrdinaryKey(234)}},
      {"±", {OrdinaryKey(241)}},
      {"°", {OrdinaryKey(248)}},
      {"½", {OrdinaryKey(171)}},
      {"é", {OrdinaryKey(130)}},
      {"█", {OrdinaryKey(219)}},
      {"€", {ExtendedKey(0)}},  // no glyph in the code page
      {"中", {ExtendedKey(0)}},
      {"\U0001F600", {ExtendedKey(0)}},
      {"\x1bµ", {ExtendedKey(0)}},  // Alt+µ: one key
      // Malformed UTF-8: cut short, overlong, a surrogate, stray bytes.
      {"\xC2", {ExtendedKey(0)}},
      {"\xC2"
       "a",
       {ExtendedKey(0), "a"}},
      {"\xE2\x82"
       "b",
       {ExtendedKey(0), "b"}},
      {"\xE0\x80\x80", {ExtendedKey(0)}},
      {"\xED\xA0\x80", {ExtendedKey(0)}},
      {"\x80", {ExtendedKey(0)}},
      {"\xFF"
       "c",
       {ExtendedKey(0), "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    EXPECT_EQ(Feeder().Bytes(c.typed).Keys(), c.keys);
  }
  EXPECT_EQ(Feeder().Code(kLeftCode).Keys(), Keys{ExtendedKey(75)});
  EXPECT_EQ(Feeder().Code(kResizeCode).Keys(), Keys{});
  EXPECT_EQ(Feeder().Code(999).Keys(), Keys{ExtendedKey(0)});
}

bool WellFormed(const std::string& key) {
  return (key.size() == 1 && key[0] != '\0') || (key.size() == 2 && key[0] == '\0');
}

TEST(KeyDecoder, RandomInputGivesWellFormedKeysAndRecovers) {
  std::mt19937 random(20260105);
  const int alphabet[] = {27,  27, 27,  '[', 'O',  '1',  '5',  ';',  '~',  'A', 'z',
                          '[', 0,  127, 13,  0xC2, 0xB5, 0xE2, 0x82, 0xAC, 0xFF};
  for (int round = 0; round < 500; ++round) {
    Feeder feeder;
    int items = 0;
    const int length = std::uniform_int_distribution<int>(1, 40)(random);
    for (int k = 0; k < length; ++k, ++items) {
      const std::int64_t gap = std::uniform_int_distribution<std::int64_t>(0, 2 * kWindow)(random);
      const int pick = std::uniform_int_distribution<int>(0, std::size(alphabet))(random);
      if (pick == static_cast<int>(std::size(alphabet))) {
        feeder.Code(random() % 2 ? kLeftCode : 777, gap);
      } else {
        feeder.Bytes(std::string(1, static_cast<char>(alphabet[pick])), gap);
      }
    }
    feeder.Bytes("\x1b", 1000 * kMs).Bytes("z", 1000 * kMs);  // a lone Esc, then z
    const Keys keys = feeder.Keys();
    ASSERT_GE(keys.size(), 2u);
    EXPECT_LE(keys.size(), static_cast<std::size_t>(items + 2));
    for (const std::string& key : keys) EXPECT_TRUE(WellFormed(key)) << round;
    EXPECT_EQ(keys[keys.size() - 2], OrdinaryKey(27)) << round;
    EXPECT_EQ(keys.back(), "z") << round;
  }
}

}  // namespace
}  // namespace keldrix
