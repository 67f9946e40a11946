#include "platform/terminal/terminal_display.h"

#include <algorithm>
#include <string_view>

#include "platform/cp437.h"
#include "platform/terminal/curses_wide.h"

namespace keldrix {
namespace {

static_assert(sizeof(attr_t) <= sizeof(std::uint32_t));

constexpr int kCursorHidden = 0;
constexpr int kCursorNormal = 1;          // the underline of insert mode
constexpr int kCursorVisible = 2;         // the block of overtype mode
constexpr short kNoticePair = 7 * 8 + 0;  // light grey on black

// A terminfo string capability, or "" when the terminal lacks it.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  // Drop padding ("$<5>"): it means something to tputs only.
  std::string text;
  for (std::string_view rest = value; !rest.empty();) {
    if (rest.starts_with("$<")) {
      const auto end = rest.find('>');
      if (end != std::string_view::npos) {
        rest.remove_prefix(end + 1);
        continue;
      }
    }
    text += rest.front();
    rest.remove_prefix(1);
  }
  return text;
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

TerminalDisplay::TerminalDisplay(ColourDepth depth) : depth_(depth) {
  if (depth_ != ColourDepth::Monochrome) {
    start_color();
    // Pairs foreground * 8 + background; those with both the same are never
    // used (colour_map.h), so pair 0 is never needed for a cell. Left as the
    // terminal's own colours, it makes the return to normal rendition that
    // ends every update (and the area beside a larger screen) as short as
    // it can be.
    use_default_colors();
    const int foregrounds = depth_ == ColourDepth::Sixteen ? 16 : 8;
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      for (int background = 0; background < 8; ++background) {
        if (foreground == background) continue;
        init_pair(static_cast<short>(foreground * 8 + background), static_cast<short>(foreground),
                  static_cast<short>(background));
      }
    }
  }
  for (int attribute = 0; attribute < 256; ++attribute) {
    const TerminalStyle style = StyleOf(static_cast<std::uint8_t>(attribute), depth_);
    attr_t bits = A_NORMAL;
    if (style.bold) bits |= A_BOLD;
    if (style.dim) bits |= A_DIM;
    if (style.blink) bits |= A_BLINK;
    if (style.reverse) bits |= A_REVERSE;
    looks_[attribute] = {static_cast<std::uint32_t>(bits),
                         static_cast<short>(ColourPairOf(style, depth_)), style.hidden};
  }
  scrollok(stdscr, FALSE);
  leaveok(stdscr, TRUE);
  Resize(LINES, COLS);
}

void TerminalDisplay::Present(const ScreenState& screen) {
  if (tooSmall_) return;
  if (!shownValid_) {
    clearok(curscr, TRUE);
    werase(stdscr);
  }
  for (int index = 0; index < kScreenCellCount; ++index) {
    if (shownValid_ && shown_[index] == screen.cells[index]) continue;
    DrawCell(index, screen.cells[index]);
    shown_[index] = screen.cells[index];
  }
  shownValid_ = true;
  PlaceCursor(screen);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalDisplay::Invalidate() {
  shownValid_ = false;
}

void TerminalDisplay::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  tooSmall_ = rows < kScreenRowCount || columns < kScreenColumnCount;
  shownValid_ = false;
  if (tooSmall_) ShowNotice();
}

void TerminalDisplay::DrawCell(int index, CellWord cell) {
  const CellLook& look = looks_[AttributeOf(cell)];
  const std::uint8_t code = CharacterOf(cell);
  wchar_t glyph[2] = {L' ', L'\0'};
  if (code != 0 && !look.hidden) glyph[0] = static_cast<wchar_t>(GlyphOf(code));
  cchar_t shown;
  setcchar(&shown, glyph, static_cast<attr_t>(look.attributes), look.pair, nullptr);
  // The bottom right cell cannot advance the cursor; the library reports
  // that as an error although the cell is drawn.
  mvwadd_wch(stdscr, index / kScreenColumnCount, index % kScreenColumnCount, &shown);
}

void TerminalDisplay::PlaceCursor(const ScreenState& screen) {
  const CursorLook look = LookOf(screen);
  int state = kCursorHidden;
  if (look == CursorLook::Underline) state = kCursorNormal;
  if (look == CursorLook::Block) state = kCursorVisible;
  if (state == kCursorHidden) {
    leaveok(stdscr, TRUE);  // no cursor to put back after each update
  } else {
    leaveok(stdscr, FALSE);
    wmove(stdscr, screen.cursorRow - 1, screen.cursorColumn - 1);
  }
  if (state != cursorState_) {
    // A terminal without the very visible cursor shows its normal one.
    if (curs_set(state) == ERR && state == kCursorVisible) curs_set(kCursorNormal);
    cursorState_ = state;
  }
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
  curs_set(kCursorHidden);
  cursorState_ = kCursorHidden;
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
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) sequence += Capability(name);
  return sequence;
}

}  // namespace keldrix
