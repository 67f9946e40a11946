// The bytes that bring the terminal from what it shows to the next screen.
//
// The writer remembers what the terminal shows (every cell's glyph and
// rendition), the rendition the terminal is in and where its cursor is,
// and for each update sends only the cells whose look changed, each reached
// by the cheapest movement the terminal offers: an absolute address, a
// relative move, a carriage return, or writing the unchanged cells over
// again where that is shorter. The rendition is never reset at the end of
// an update: the next one starts from it. Where the terminal's strings are
// the ANSI forms, one sequence sets foreground, background and attributes
// together.
//
// It produces bytes and writes nothing, so a test can feed it screens and
// read what it would send. The grid is anchored at the terminal's top left;
// the terminal's size tells where writing a cell makes the cursor wrap.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/screen_state.h"
#include "platform/terminal/output_capabilities.h"

namespace keldrix {

// How a cell is drawn: colours are ANSI numbers (foreground 0-15,
// background 0-7), or -1 for the terminal's own.
struct Rendition {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool dim = false;
  bool blink = false;
  bool reverse = false;

  bool operator==(const Rendition&) const = default;
};

struct TerminalCell {
  char32_t glyph = U' ';
  Rendition rendition;

  bool operator==(const TerminalCell&) const = default;
};

using TerminalCells = std::array<TerminalCell, kScreenCellCount>;

enum class CursorShape { Hidden, Normal, Strong };

struct TerminalCursor {
  CursorShape shape = CursorShape::Hidden;
  int row = 0;  // 0-based, used when the cursor is shown
  int column = 0;
};

// True when the two cells look the same on the terminal: equal, or both
// blanks over the same background.
bool LookAlike(const TerminalCell& a, const TerminalCell& b);

class ScreenWriter {
 public:
  explicit ScreenWriter(OutputCapabilities capabilities);

  // The terminal's size, for where the cursor wraps (at least 80 x 25).
  void SetTerminalSize(int rows, int columns);

  // The bytes that put the terminal in its normal rendition. After they
  // are sent, and the terminal cleared (which homes the cursor), Cleared()
  // says that every cell is a blank in that rendition.
  std::string NormalRendition();
  void Cleared();
  // Nothing is known any more: the terminal was used by someone else.
  void Forget();

  // The bytes that show `cells` and the cursor, given what is shown now.
  std::string Update(const TerminalCells& cells, const TerminalCursor& cursor);

  // The bytes that leave the terminal in its normal rendition with its
  // normal cursor, before it is handed back or suspended; the terminal is
  // then forgotten.
  std::string Release();

 private:
  struct Position {
    int row = -1;     // -1: unknown
    int column = -1;  // -1: unknown; with a known row, waiting to wrap
  };

  void MoveTo(std::string& out, int row, int column, const TerminalCells& cells);
  // The shortest move along a row or a column; nullopt when there is none.
  std::optional<std::string> HorizontalMove(int from, int to) const;
  std::optional<std::string> VerticalMove(int from, int to) const;
  // Whether cells `from` to `to` - 1 of `row` may be written again in the
  // current rendition to step over them: none of them would look different.
  bool CanRewrite(int row, int from, int to, const TerminalCells& cells) const;
  void SetRendition(std::string& out, Rendition wanted);
  void AnsiRendition(std::string& out, const Rendition& wanted);
  void CapabilityRendition(std::string& out, const Rendition& wanted);
  void SetShape(std::string& out, CursorShape shape);
  void WriteCell(std::string& out, int index, const TerminalCell& cell);

  OutputCapabilities caps_;
  int terminalRows_ = kScreenRowCount;
  int terminalColumns_ = kScreenColumnCount;
  TerminalCells shown_{};
  bool shownKnown_ = false;
  Rendition rendition_{};
  bool renditionKnown_ = false;
  Position cursor_{};
  CursorShape shape_ = CursorShape::Normal;
  bool shapeKnown_ = false;
};

}  // namespace keldrix
