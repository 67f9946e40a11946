#include "platform/terminal/terminal_display.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/cp437.h"
#include "platform/terminal/curses_wide.h"
#include "platform/terminal/output_capabilities.h"

namespace keldrix {
namespace {

constexpr short kNoticePair = 1;  // light grey on black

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

TerminalDisplay::TerminalDisplay(ColourDepth depth)
    : depth_(depth), writer_(ReadOutputCapabilities()), looks_(depth) {
  if (depth_ != ColourDepth::Monochrome) {
    // The library draws only the too-small notice, in one colour pair.
    start_color();
    use_default_colors();
    init_pair(kNoticePair, COLOR_WHITE, COLOR_BLACK);
  }
  scrollok(stdscr, FALSE);
  leaveok(stdscr, TRUE);
  Resize(LINES, COLS);
}

void TerminalDisplay::Present(const ScreenState& screen) {
  if (tooSmall_) return;
  if (!shownValid_) ClearTerminal();
  looks_.Fill(screen, cells_);
  Send(writer_.Update(cells_, CursorOf(screen)));
  shownValid_ = true;
}

void TerminalDisplay::Invalidate() {
  shownValid_ = false;
}

void TerminalDisplay::Release() {
  Send(writer_.Release());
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
  if (tooSmall_) {
    Release();
    ShowNotice();
  }
}

// The terminal in its normal rendition, then cleared by the library (which
// takes it over again first when it was handed back for a suspension).
void TerminalDisplay::ClearTerminal() {
  Send(writer_.NormalRendition());
  werase(stdscr);
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  writer_.Cleared();
}

void TerminalDisplay::ShowNotice() {
  werase(stdscr);
  const std::vector<std::string> lines = TooSmallNotice(rows_, columns_);
  wattr_set(stdscr, A_NORMAL, depth_ == ColourDepth::Monochrome ? 0 : kNoticePair, nullptr);
  const int top = std::max(0, (rows_ - static_cast<int>(lines.size())) / 2);
  for (int k = 0; k < static_cast<int>(lines.size()) && top + k < rows_; ++k) {
    const int left = std::max(0, (columns_ - static_cast<int>(lines[k].size())) / 2);
    mvwaddstr(stdscr, top + k, left, lines[k].c_str());
  }
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  leaveok(stdscr, TRUE);
  curs_set(0);
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
}

std::string TerminalDisplay::ExitSequence() const {
  std::string sequence;
  // To the bottom line first, as an orderly end leaves the cursor there.
  const char* moveTo = tigetstr("cup");
  if (moveTo != nullptr && moveTo != reinterpret_cast<const char*>(-1)) {
    if (const char* bottom = tiparm(moveTo, rows_ - 1, 0)) sequence += bottom;
  }
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
    sequence += StringCapability(name);
  }
  return sequence;
}

}  // namespace keldrix
