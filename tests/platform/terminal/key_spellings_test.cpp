// Every key, as each common terminal spells it, through the real curses
// keyboard set-up under each terminal description: the curses library reads
// the bytes from a pipe, exactly as it would from the terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/pc_scan_codes.h"
#include "platform/terminal/curses_wide.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_keys.h"

namespace keldrix {
namespace {

using Keys = std::vector<std::string>;

// A curses screen of terminal type `type` whose keyboard is a pipe.
class PipeTerminal {
 public:
  explicit PipeTerminal(const char* type) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    if (::pipe(fds_) != 0) return;
    input_ = ::fdopen(fds_[0], "r");
    output_ = std::fopen("/dev/null", "w");
    screen_ = newterm(type, output_, input_);
    if (screen_ == nullptr) return;
    set_term(screen_);
    keyCodes_ = SetUpKeyboard();
  }
  ~PipeTerminal() {
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    if (input_ != nullptr) std::fclose(input_);
    if (output_ != nullptr) std::fclose(output_);
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  bool ok() const { return screen_ != nullptr; }

  // The keys that `bytes` become, with every pending Esc expired. The clock
  // moves on by `nanosPerReading` each time it is read.
  Keys KeysOf(const std::string& bytes, std::int64_t nanosPerReading = 1000) {
    KeyDecoder decoder(keyCodes_, kEscapeWindowNanos);
    std::int64_t now = 0;
    const auto clock = [&now, nanosPerReading] { return now += nanosPerReading; };
    if (::write(fds_[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      return {"write failed"};
    }
    DrainKeyboard(decoder, clock);
    decoder.Expire(now + 1'000'000'000);
    Keys keys;
    while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
    return keys;
  }

 private:
  int fds_[2] = {-1, -1};
  FILE* input_ = nullptr;
  FILE* output_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::map<int, std::string> keyCodes_;
};

struct Spelling {
  const char* sentBy;
  std::string bytes;
  std::string key;
};

// What terminals send, written down from their documentation, independently
// of the table the keyboard set-up uses.
std::vector<Spelling> Spellings() {
  std::vector<Spelling> rows = {
      // xterm with the keypad in application mode, as curses puts it.
      {"xterm", "\x1bOP", ExtendedKey(59)},
      {"xterm", "\x1bOQ", ExtendedKey(60)},
      {"xterm", "\x1bOR", ExtendedKey(61)},
      {"xterm", "\x1bOS", ExtendedKey(62)},
      {"xterm", "\x1b[15~", ExtendedKey(63)},
      {"xterm", "\x1b[17~", ExtendedKey(64)},
      {"xterm", "\x1b[18~", ExtendedKey(65)},
      {"xterm", "\x1b[19~", ExtendedKey(66)},
      {"xterm", "\x1b[20~", ExtendedKey(67)},
      {"xterm", "\x1b[21~", ExtendedKey(68)},
      {"xterm", "\x1bOH", ExtendedKey(71)},
      {"xterm", "\x1bOF", ExtendedKey(79)},
      {"xterm", "\x1bOA", ExtendedKey(72)},
      {"xterm", "\x1bOB", ExtendedKey(80)},
      {"xterm", "\x1bOD", ExtendedKey(75)},
      {"xterm", "\x1bOC", ExtendedKey(77)},
      {"xterm", "\x1b[5~", ExtendedKey(73)},
      {"xterm", "\x1b[6~", ExtendedKey(81)},
      {"xterm", "\x1b[2~", ExtendedKey(82)},
      {"xterm", "\x1b[3~", ExtendedKey(83)},
      {"xterm", "\x1b[1;5D", ExtendedKey(115)},
      {"xterm", "\x1b[1;5C", ExtendedKey(116)},
      {"xterm", "\x1bOM", OrdinaryKey(13)},
      // xterm with the cursor keys in normal mode.
      {"xterm normal", "\x1b[H", ExtendedKey(71)},
      {"xterm normal", "\x1b[F", ExtendedKey(79)},
      {"xterm normal", "\x1b[A", ExtendedKey(72)},
      {"xterm normal", "\x1b[B", ExtendedKey(80)},
      {"xterm normal", "\x1b[D", ExtendedKey(75)},
      {"xterm normal", "\x1b[C", ExtendedKey(77)},
      // tmux and screen: Home and End in the VT220 style.
      {"tmux", "\x1b[1~", ExtendedKey(71)},
      {"tmux", "\x1b[4~", ExtendedKey(79)},
      {"tmux", "\x1b[1;5D", ExtendedKey(115)},
      {"tmux", "\x1b[1;5C", ExtendedKey(116)},
      {"older xterm", "\x1b[5D", ExtendedKey(115)},
      {"older xterm", "\x1b[5C", ExtendedKey(116)},
      // The Linux console.
      {"linux", "\x1b[[A", ExtendedKey(59)},
      {"linux", "\x1b[[B", ExtendedKey(60)},
      {"linux", "\x1b[[C", ExtendedKey(61)},
      {"linux", "\x1b[[D", ExtendedKey(62)},
      {"linux", "\x1b[[E", ExtendedKey(63)},
      // rxvt.
      {"rxvt", "\x1b[11~", ExtendedKey(59)},
      {"rxvt", "\x1b[12~", ExtendedKey(60)},
      {"rxvt", "\x1b[13~", ExtendedKey(61)},
      {"rxvt", "\x1b[14~", ExtendedKey(62)},
      {"rxvt", "\x1b[7~", ExtendedKey(71)},
      {"rxvt", "\x1b[8~", ExtendedKey(79)},
      {"rxvt", "\x1bOd", ExtendedKey(115)},
      {"rxvt", "\x1bOc", ExtendedKey(116)},
      // Ordinary keys, the same everywhere.
      {"all", "\r", OrdinaryKey(13)},
      {"all", "\x1b", OrdinaryKey(27)},
      {"all", "\x7f", OrdinaryKey(8)},
      {"all", "\b", OrdinaryKey(8)},
      {"all", "\x04", OrdinaryKey(4)},
      {"all", "\x14", OrdinaryKey(20)},
      {"all", "\t", OrdinaryKey(9)},
      {"all", "4", "4"},
      {"all", "k", "k"},
      {"all", " ", " "},
      {"all", "\x1b\x1b", OrdinaryKey(27) + OrdinaryKey(27)},
      // Alt+letter: Esc, then the letter.
      {"all",
       "\x1b"
       "a",
       ExtendedKey(30)},
      {"all", "\x1bn", ExtendedKey(49)},
      {"all", "\x1bZ", ExtendedKey(44)},
      {"all", "\x1bq", ExtendedKey(16)},
      {"all", "\x1bm", ExtendedKey(50)},
      // UTF-8 characters with a code page 437 glyph, and some without.
      {"all", "\xC2\xB5", OrdinaryKey(230)},
      {"all", "\xCE\xA9", OrdinaryKey(234)},
      {"all", "\xC2\xB1", OrdinaryKey(241)},
      {"all", "\xC2\xB0", OrdinaryKey(248)},
      {"all", "\xE2\x96\x88", OrdinaryKey(219)},
      {"all", "\xE2\x82\xAC", ExtendedKey(0)},
      {"all", "\xE4\xB8\xAD", ExtendedKey(0)},
      {"all", "\xF0\x9F\x98\x80", ExtendedKey(0)},
      // Keys the program has no use for: one refused key each.
      {"xterm", "\x1b[1;3A", ExtendedKey(0)},
      {"xterm", "\x1b[1;2P", ExtendedKey(0)},
      {"linux", "\x1b[25~", ExtendedKey(0)},
      {"xterm", "\x1b[200~", ExtendedKey(0)},
  };
  return rows;
}

// Two keys in one row come out as a text of both (Esc Esc).
std::string Joined(const Keys& keys) {
  std::string all;
  for (const std::string& key : keys) all += key;
  return all;
}

TEST(KeySpellings, EveryKeyOfEveryTerminalUnderEveryDescription) {
  for (const char* type : {"xterm-256color", "tmux-256color", "screen", "linux", "rxvt"}) {
    PipeTerminal terminal(type);
    if (!terminal.ok()) {
      ADD_FAILURE() << "no terminal description for " << type << " (install ncurses-term)";
      continue;
    }
    for (const Spelling& row : Spellings()) {
      SCOPED_TRACE(std::string(type) + ", " + row.sentBy + " sends " +
                   testing::PrintToString(row.bytes));
      const Keys keys = terminal.KeysOf(row.bytes);
      EXPECT_EQ(Joined(keys), row.key);
      EXPECT_LE(keys.size(), 2u);
    }
    // Keys in one burst stay apart: F1, Home, a, Ctrl+Left, Esc.
    EXPECT_EQ(terminal.KeysOf("\x1bOP\x1b[1~a\x1b[1;5D\x1b"),
              (Keys{ExtendedKey(59), ExtendedKey(71), "a", ExtendedKey(115), OrdinaryKey(27)}))
        << type;
  }
}

TEST(KeySpellings, BytesWaitingTogetherBelongTogetherHoweverSlowlyTheyAreRead) {
  // The library reads one byte at a time; a program held up between two of
  // those reads (a loaded machine) must not take the rest of a sequence that
  // was already waiting for keys of their own.
  PipeTerminal terminal("xterm-256color");
  ASSERT_TRUE(terminal.ok());
  constexpr std::int64_t kSecond = 1'000'000'000;
  const struct {
    const char* what;
    std::string bytes;
    Keys keys;
  } rows[] = {
      {"an unknown sequence", "[200~", {ExtendedKey(0)}},
      {"Alt+a",
       ""
       "a",
       {ExtendedKey(30)}},
      {"Esc Esc", "", {OrdinaryKey(27), OrdinaryKey(27)}},
      {"a sequence that runs on", "[" + std::string(200, ';') + "1111", {ExtendedKey(0)}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(terminal.KeysOf(row.bytes, kSecond), row.keys) << row.what;
  }
}

TEST(KeySpellings, RandomBytesGiveWellFormedKeysAndTheKeyboardRecovers) {
  PipeTerminal terminal("xterm-256color");
  ASSERT_TRUE(terminal.ok());
  std::mt19937 random(4242);
  const unsigned char alphabet[] = {0x1b, 0x1b, '[', 'O', '1',  '2',  ';',  '5',  '~',  'A',
                                    'D',  'P',  'x', 0,   0x7f, 0xC2, 0xB5, 0xE2, 0x96, 0xFF};
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    const int length = std::uniform_int_distribution<int>(1, 48)(random);
    for (int k = 0; k < length; ++k) {
      bytes += static_cast<char>(alphabet[random() % std::size(alphabet)]);
    }
    const Keys keys = terminal.KeysOf(bytes);
    EXPECT_LE(keys.size(), bytes.size()) << round;
    for (const std::string& key : keys) {
      EXPECT_TRUE((key.size() == 1 && key[0] != '\0') || (key.size() == 2 && key[0] == '\0'))
          << round << ": " << testing::PrintToString(key);
    }
    EXPECT_EQ(terminal.KeysOf("z"), Keys{"z"}) << round << ": " << testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace keldrix
