#include "platform/terminal/terminal_display.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/cp437.h"
#include "platform/terminal/curses_wide.h"
#include "platform/terminal/output_capabilities.h"

namespace keldrix {
namespace {

// The notice is light grey on black, as the program's own texts are.
constexpr Rendition kNoticeColours{7, 0};

// Writes all of `bytes` to the terminal.
void Send(const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      return;  // the terminal has gone; the keyboard side notices and ends
    }
  }
}

}  // namespace

std::vector<std::string> TooSmallNotice(int rows, int columns) {
  const std::string text = "KELDRIX needs a terminal of at least 80 x 25 characters; this one is " +
                           std::to_string(columns) + " x " + std::to_string(rows) +
                           ". Please make it larger.";
  const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : 1;
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    while (!word.empty()) {
      const std::size_t room = lines.back().empty() ? width : width - lines.back().size() - 1;
      if (lines.back().size() < width && word.size() <= room) {
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        break;
      }
      if (lines.back().empty()) {  // longer than a whole line: cut it
        lines.back() = word.substr(0, width);
        word.erase(0, width);
      }
      lines.emplace_back();
    }
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

namespace {

ScreenWriter WriterFor(const LocaleGlyphs& glyphs) {
  OutputCapabilities caps = ReadOutputCapabilities();
  // The alternate characters serve only where the terminal can go into
  // and out of their set.
  const bool alternate = !caps.enterAlternate.empty() && !caps.exitAlternate.empty();
  GlyphEncoding encoding(glyphs, alternate ? caps.alternateChars : "");
  return ScreenWriter(std::move(caps), std::move(encoding));
}

}  // namespace

TerminalDisplay::TerminalDisplay(ColourDepth depth, const LocaleGlyphs& glyphs)
    : depth_(depth), writer_(WriterFor(glyphs)), looks_(depth) {
  scrollok(stdscr, FALSE);
  leaveok(stdscr, TRUE);
  // The library sends what starting takes (the alternate screen, the
  // keypad's mode) now, once; its window is never touched again, so it
  // has nothing more to send until the terminal is suspended or handed
  // back. Everything drawn goes through the screen writer.
  wnoutrefresh(stdscr);
  doupdate();
  Resize(LINES, COLS);
}

void TerminalDisplay::Present(const ScreenState& screen) {
  if (tooSmall_) return;
  const TerminalCursor cursor = CursorOf(screen);
  // Most waits (a wipe's pauses, the ticks between clock changes) find the
  // screen as it was last shown.
  if (shownValid_ && screen.cells == presented_ && cursor.shape == cursor_.shape &&
      cursor.row == cursor_.row && cursor.column == cursor_.column) {
    return;
  }
  if (!shownValid_) {
    ClearTerminal();
    looks_.Fill(screen, cells_);
    Send(writer_.Update(cells_, cursor));
  } else {
    // A step of a wipe changes a few cells: only those are looked at again.
    // Four cells at a time are compared as one word: most of the screen
    // is as it was.
    changed_.clear();
    constexpr int kCellsAWord = sizeof(std::uint64_t) / sizeof(CellWord);
    static_assert(kScreenCellCount % kCellsAWord == 0);
    for (int block = 0; block < kScreenCellCount; block += kCellsAWord) {
      std::uint64_t now = 0, before = 0;
      std::memcpy(&now, &screen.cells[block], sizeof now);
      std::memcpy(&before, &presented_[block], sizeof before);
      if (now == before) continue;
      for (int index = block; index < block + kCellsAWord; ++index) {
        if (screen.cells[index] == presented_[index]) continue;
        changed_.push_back(index);
        cells_[index] = looks_.Of(screen.cells[index]);
      }
    }
    Send(writer_.Update(cells_, cursor, changed_));
  }
  presented_ = screen.cells;
  cursor_ = cursor;
  shownValid_ = true;
}

void TerminalDisplay::Invalidate() {
  shownValid_ = false;
}

void TerminalDisplay::Release() {
  Send(writer_.Release());
  shownValid_ = false;
}

void TerminalDisplay::Resume() {
  wnoutrefresh(stdscr);
  doupdate();
  shownValid_ = false;
}

void TerminalDisplay::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  tooSmall_ = rows < kScreenRowCount || columns < kScreenColumnCount;
  shownValid_ = false;
  writer_.SetTerminalSize(rows, columns);
  // The terminal's modes are set (again) by now: at the start, or on
  // continuing after a suspension.
  termios modes{};
  writer_.SetLineFeedReturns(tcgetattr(STDOUT_FILENO, &modes) == 0 &&
                             (modes.c_oflag & OPOST) != 0 && (modes.c_oflag & ONLCR) != 0);
  if (tooSmall_) ShowNotice();
}

void TerminalDisplay::ClearTerminal() {
  Send(writer_.Clear());
}

void TerminalDisplay::Ring() {
  Send(writer_.Bell());
}

void TerminalDisplay::ShowNotice() {
  Send(writer_.Notice(TooSmallNotice(rows_, columns_), rows_, columns_,
                      depth_ == ColourDepth::Monochrome ? Rendition{} : kNoticeColours));
}

std::string TerminalDisplay::ExitSequence() const {
  std::string sequence;
  // To the bottom line first, as an orderly end leaves the cursor there.
  sequence += ExpandCapability(StringCapability("cup"), rows_ - 1, 0);
  for (const char* name : {"rmacs", "sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
    sequence += StringCapability(name);
  }
  return sequence;
}

}  // namespace keldrix
