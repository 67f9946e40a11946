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

#include "platform/terminal/curses_wide.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_keys.h"

namespace keldrix {
namespace {

std::string Ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}
std::string Ord(int code) {
  return std::string(1, static_cast<char>(code));
}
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

  // The keys that `bytes` become, with every pending Esc expired.
  Keys KeysOf(const std::string& bytes) {
    KeyDecoder decoder(keyCodes_, kEscapeWindowNanos);
    std::int64_t now = 0;
    const auto clock = [&now] { return now += 1000; };  // a microsecond an item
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
      {"xterm", "\x1bOP", Ext(59)},
      {"xterm", "\x1bOQ", Ext(60)},
      {"xterm", "\x1bOR", Ext(61)},
      {"xterm", "\x1bOS", Ext(62)},
      {"xterm", "\x1b[15~", Ext(63)},
      {"xterm", "\x1b[17~", Ext(64)},
      {"xterm", "\x1b[18~", Ext(65)},
      {"xterm", "\x1b[19~", Ext(66)},
      {"xterm", "\x1b[20~", Ext(67)},
      {"xterm", "\x1b[21~", Ext(68)},
      {"xterm", "\x1bOH", Ext(71)},
      {"xterm", "\x1bOF", Ext(79)},
      {"xterm", "\x1bOA", Ext(72)},
      {"xterm", "\x1bOB", Ext(80)},
      {"xterm", "\x1bOD", Ext(75)},
      {"xterm", "\x1bOC", Ext(77)},
      {"xterm", "\x1b[5~", Ext(73)},
      {"xterm", "\x1b[6~", Ext(81)},
      {"xterm", "\x1b[2~", Ext(82)},
      {"xterm", "\x1b[3~", Ext(83)},
      {"xterm", "\x1b[1;5D", Ext(115)},
      {"xterm", "\x1b[1;5C", Ext(116)},
      {"xterm", "\x1bOM", Ord(13)},
      // xterm with the cursor keys in normal mode.
      {"xterm normal", "\x1b[H", Ext(71)},
      {"xterm normal", "\x1b[F", Ext(79)},
      {"xterm normal", "\x1b[A", Ext(72)},
      {"xterm normal", "\x1b[B", Ext(80)},
      {"xterm normal", "\x1b[D", Ext(75)},
      {"xterm normal", "\x1b[C", Ext(77)},
      // tmux and screen: Home and End in the VT220 style.
      {"tmux", "\x1b[1~", Ext(71)},
      {"tmux", "\x1b[4~", Ext(79)},
      {"tmux", "\x1b[1;5D", Ext(115)},
      {"tmux", "\x1b[1;5C", Ext(116)},
      {"older xterm", "\x1b[5D", Ext(115)},
      {"older xterm", "\x1b[5C", Ext(116)},
      // The Linux console.
      {"linux", "\x1b[[A", Ext(59)},
      {"linux", "\x1b[[B", Ext(60)},
      {"linux", "\x1b[[C", Ext(61)},
      {"linux", "\x1b[[D", Ext(62)},
      {"linux", "\x1b[[E", Ext(63)},
      // rxvt.
      {"rxvt", "\x1b[11~", Ext(59)},
      {"rxvt", "\x1b[12~", Ext(60)},
      {"rxvt", "\x1b[13~", Ext(61)},
      {"rxvt", "\x1b[14~", Ext(62)},
      {"rxvt", "\x1b[7~", Ext(71)},
      {"rxvt", "\x1b[8~", Ext(79)},
      {"rxvt", "\x1bOd", Ext(115)},
      {"rxvt", "\x1bOc", Ext(116)},
      // Ordinary keys, the same everywhere.
      {"all", "\r", Ord(13)},
      {"all", "\x1b", Ord(27)},
      {"all", "\x7f", Ord(8)},
      {"all", "\b", Ord(8)},
      {"all", "\x04", Ord(4)},
      {"all", "\x14", Ord(20)},
      {"all", "\t", Ord(9)},
      {"all", "4", "4"},
      {"all", "k", "k"},
      {"all", " ", " "},
      {"all", "\x1b\x1b", Ord(27) + Ord(27)},
      // Alt+letter: Esc, then the letter.
      {"all",
       "\x1b"
       "a",
       Ext(30)},
      {"all", "\x1bn", Ext(49)},
      {"all", "\x1bZ", Ext(44)},
      {"all", "\x1bq", Ext(16)},
      {"all", "\x1bm", Ext(50)},
      // UTF-8 characters with a code page 437 glyph, and some without.
      {"all", "\xC2\xB5", Ord(230)},
      {"all", "\xCE\xA9", Ord(234)},
      {"all", "\xC2\xB1", Ord(241)},
      {"all", "\xC2\xB0", Ord(248)},
      {"all", "\xE2\x96\x88", Ord(219)},
      {"all", "\xE2\x82\xAC", Ext(0)},
      {"all", "\xE4\xB8\xAD", Ext(0)},
      {"all", "\xF0\x9F\x98\x80", Ext(0)},
      // Keys the program has no use for: one refused key each.
      {"xterm", "\x1b[1;3A", Ext(0)},
      {"xterm", "\x1b[1;2P", Ext(0)},
      {"linux", "\x1b[25~", Ext(0)},
      {"xterm", "\x1b[200~", Ext(0)},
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
              (Keys{Ext(59), Ext(71), "a", Ext(115), Ord(27)}))
        << type;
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
