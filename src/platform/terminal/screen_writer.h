// The bytes that bring the terminal from what it shows to the next screen.
//
// The writer remembers what the terminal shows (every cell's glyph and
// rendition), the rendition the terminal is in and where its cursor is,
// and for each update sends only the cells whose look changed, each reached
// by the cheapest movement the terminal offers (cursor_moves.h), or by
// writing the unchanged cells over again where that is shorter. The
// rendition is never reset at the end of an update: the next one starts
// from it. Where the terminal's strings are the ANSI forms, one sequence
// sets foreground, background and attributes together.
//
// An update reaches the terminal as one burst, so the order of its cells
// is free. A scattered update (a step of a wipe) goes cell by cell to the
// one that is cheapest to reach and colour from where the last one left
// the cursor and the rendition: down a column, or on with the same
// colours. A large one goes row by row, which is as cheap for it. The
// search for the next cell takes the rows in the order of the cheapest
// move into them and stops at the first row that cannot beat the best
// cell found, so that an update costs about as much time as its cells.
//
// It produces bytes and writes nothing, so a test can feed it screens and
// read what it would send. The grid is anchored at the terminal's top left;
// the terminal's size tells where writing a cell makes the cursor wrap.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/screen_state.h"
#include "platform/terminal/cursor_moves.h"
#include "platform/terminal/glyph_encoding.h"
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
// blanks over the same background. Asked for many cells of every update:
// the equal ones are told by their bytes (a cell has no padding).
static_assert(std::has_unique_object_representations_v<TerminalCell>);
bool LookAlikeBlanks(const TerminalCell& a, const TerminalCell& b);
inline bool LookAlike(const TerminalCell& a, const TerminalCell& b) {
  if (std::memcmp(&a, &b, sizeof a) == 0) return true;
  return LookAlikeBlanks(a, b);
}

class ScreenWriter {
 public:
  explicit ScreenWriter(OutputCapabilities capabilities, GlyphEncoding encoding = {});

  // The terminal's size, for where the cursor wraps (at least 80 x 25).
  void SetTerminalSize(int rows, int columns);
  // Whether the terminal turns a line feed into a new line (see CursorMoves).
  void SetLineFeedReturns(bool returns) { moves_.SetLineFeedReturns(returns); }

  // The bytes that put the terminal in its normal rendition. After they
  // are sent, and the terminal cleared (which homes the cursor), Cleared()
  // says that every cell is a blank in that rendition.
  std::string NormalRendition();
  void Cleared();
  // The bytes that clear the terminal in the normal rendition; afterwards
  // every cell is known to be a blank in it.
  std::string Clear();
  // The bytes that clear the terminal and show `lines` centred on it (a
  // terminal of `rows` x `columns`) in `rendition`, the cursor hidden. The
  // next update draws the whole screen again.
  std::string Notice(const std::vector<std::string>& lines, int rows, int columns,
                     Rendition rendition);
  // The bytes that ring the terminal's bell.
  std::string Bell() const;
  // Nothing is known any more: the terminal was used by someone else.
  void Forget();

  // The bytes that show `cells` and the cursor, given what is shown now;
  // they stay valid until the next update.
  const std::string& Update(const TerminalCells& cells, const TerminalCursor& cursor);
  // The same, told that only the cells at `changed` (in increasing order)
  // may be asked otherwise than in the last update: the others are not
  // looked at, so that an update costs time in proportion to its changes.
  const std::string& Update(const TerminalCells& cells, const TerminalCursor& cursor,
                            const std::vector<int>& changed);

  // The bytes that leave the terminal in its normal rendition with its
  // normal cursor, before it is handed back or suspended; the terminal is
  // then forgotten.
  std::string Release();

 private:
  // What is known of the terminal, to try one order of cells and go back.
  // The cells shown are not copied: each write to them is journalled, and
  // an order tried is taken back by undoing its journal.
  struct Known {
    bool shownKnown;
    Rendition rendition;
    bool renditionKnown;
    CursorPosition cursor;
    bool alternateOn;
    bool charsetKnown;
  };
  struct ShownChange {
    int index;
    TerminalCell before, after;
  };
  const std::string& UpdateCells(const TerminalCells& asked, const TerminalCursor& cursor,
                                 const std::vector<int>* changed);
  // Takes cell `index` of `asked` into the update: to write, unless the
  // terminal shows it so already.
  void Consider(int index, const TerminalCells& asked);
  Known Save() const;
  void Restore(const Known& known);
  void SetShown(int index, const TerminalCell& cell);
  // Takes the journalled changes back, newest first.
  void Undo(const std::vector<ShownChange>& changes);
  void WriteInRowOrder(std::string& out, const TerminalCells& cells);
  // Stops once `out` is longer than `limit`.
  void WriteInCheapestOrder(std::string& out, const TerminalCells& cells, std::size_t limit);
  // Bytes of reaching cell `index`, by a move or by writing cells again.
  std::size_t MoveCostOf(int index, const TerminalCells& cells) const;
  // Bytes of going from the current rendition to the one `index` needs.
  std::size_t ColourCostOf(int index, const TerminalCells& cells);
  // Writes cell `index`, or erases a run of blanks from it; returns the
  // number of cells of its row done, from `index` on.
  int Draw(std::string& out, int index, const TerminalCells& cells);
  struct ErasedRun {
    int count = 0;  // cells erased from the cursor on; 0 when writing is cheaper
    const std::string* bytes = nullptr;  // the capability's, expanded
  };
  ErasedRun ErasableRun(int index, const Rendition& rendition, const TerminalCells& cells) const;
  void MoveTo(std::string& out, int row, int column, const TerminalCells& cells);
  // Bytes of stepping over cells `from` to `to` - 1 of `row` by writing
  // them again in the current rendition; kNoMove when one of them would
  // look different.
  std::size_t RewriteCost(int row, int from, int to, const TerminalCells& cells) const;
  Rendition Supported(Rendition wanted) const;
  // The rendition to write `cell` in, from the current one.
  Rendition RenditionFor(const TerminalCell& cell) const;
  std::string RenditionBytes(const Rendition& wanted) const;
  void SetRendition(std::string& out, const Rendition& wanted);
  void SetShape(std::string& out, CursorShape shape);
  void WriteCell(std::string& out, int index, const TerminalCell& cell);
  // The glyph's bytes, going in or out of the alternate character set first
  // where it needs that.
  void AppendGlyph(std::string& out, char32_t glyph);
  std::size_t GlyphLength(char32_t glyph) const;

  OutputCapabilities caps_;
  GlyphEncoding encoding_;
  CursorMoves moves_;
  // Whether the terminal is in its alternate character set, when known.
  bool alternateOn_ = false;
  bool charsetKnown_ = false;
  int terminalRows_ = kScreenRowCount;
  int terminalColumns_ = kScreenColumnCount;
  TerminalCells shown_{};
  bool shownKnown_ = false;
  Rendition rendition_{};
  bool renditionKnown_ = false;
  CursorPosition cursor_{};
  CursorShape shape_ = CursorShape::Normal;
  bool shapeKnown_ = false;
  TerminalCells asked_{};  // the cells of the last update, as asked
  bool askedKnown_ = false;
  TerminalCells wanted_{};                        // those cells as the terminal can show them
  std::vector<int> pending_;                      // cells to write in this update, in row order
  std::array<bool, kScreenCellCount> toWrite_{};  // those not yet written
  std::vector<ShownChange> journal_;              // of the order being tried
  std::vector<ShownChange> rowChanges_;           // row order's journal, while the other is tried
  std::string out_, inRows_, cheapest_;           // an update's bytes, and both orders tried
  std::vector<std::string> eraseChars_;           // ech for each count, expanded once
  // The columns still to write in each row, in order, for the cheapest order.
  std::array<std::vector<int>, kScreenRowCount> pendingOfRow_;
  // Each cell's rendition as a number into renditions_, and the bytes of
  // going to each from the current rendition (kUnknownCost until asked).
  std::array<std::uint8_t, kScreenCellCount> renditionOf_{};
  std::vector<Rendition> renditions_;
  std::vector<std::size_t> renditionCosts_;
  static constexpr std::size_t kUnknownCost = static_cast<std::size_t>(-2);
};

}  // namespace keldrix
