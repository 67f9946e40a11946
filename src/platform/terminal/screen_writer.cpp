#include "platform/terminal/screen_writer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/utf8.h"

namespace keldrix {
namespace {

// Writing unchanged cells again pays over short distances only.
constexpr int kLongestRewrite = 8;
// A row with more cells than this to write has its columns weighed in the
// order of the moves to them, the others all in turn.
constexpr std::size_t kLongestRowScan = 8;
// Above this many changed cells an update is dense enough that row order
// is as cheap as any, and choosing the order would cost time for nothing.
constexpr std::size_t kLargestOrderedUpdate = 320;
constexpr std::size_t kNoMove = CursorMoves::kNoMove;

// Whether going from `from` to `to` needs the normal rendition first: an
// attribute, or a colour, goes back to the terminal's own.
bool NeedsReset(const Rendition& from, const Rendition& to) {
  return (from.bold && !to.bold) || (from.dim && !to.dim) || (from.blink && !to.blink) ||
         (from.reverse && !to.reverse) || (from.foreground >= 0 && to.foreground < 0) ||
         (from.background >= 0 && to.background < 0);
}

}  // namespace

bool LookAlikeBlanks(const TerminalCell& a, const TerminalCell& b) {
  if (a.glyph != U' ' || b.glyph != U' ') return false;
  const Rendition& x = a.rendition;
  const Rendition& y = b.rendition;
  if (x.reverse != y.reverse) return false;
  // A reversed blank shows its foreground, brightness and blinking.
  if (x.reverse) {
    return x.foreground == y.foreground && x.bold == y.bold && x.dim == y.dim && x.blink == y.blink;
  }
  return x.background == y.background;
}

ScreenWriter::ScreenWriter(OutputCapabilities capabilities, GlyphEncoding encoding)
    : caps_(std::move(capabilities)), encoding_(std::move(encoding)), moves_(caps_) {
  pending_.reserve(kScreenCellCount);
  journal_.reserve(kScreenCellCount);
  if (!caps_.eraseChars.empty()) {
    eraseChars_.resize(kScreenColumnCount + 1);
    for (int count = 2; count <= kScreenColumnCount; ++count) {
      eraseChars_[count] = ExpandCapability(caps_.eraseChars, count);
    }
  }
}

void ScreenWriter::SetTerminalSize(int rows, int columns) {
  askedKnown_ = false;
  terminalRows_ = rows;
  terminalColumns_ = columns;
}

std::string ScreenWriter::NormalRendition() {
  rendition_ = Rendition{};
  renditionKnown_ = true;
  charsetKnown_ = false;
  std::fill(renditionCosts_.begin(), renditionCosts_.end(), kUnknownCost);
  return caps_.normal;
}

void ScreenWriter::Cleared() {
  askedKnown_ = false;
  shown_.fill(TerminalCell{});
  shownKnown_ = true;
  // Clearing homes the cursor on most terminals, not on all.
  cursor_ = {};
}

std::string ScreenWriter::Clear() {
  std::string out = NormalRendition();
  if (caps_.clearScreen.empty()) {
    // Without a way to clear, every cell is drawn over instead.
    shownKnown_ = false;
    cursor_ = {};
    return out;
  }
  out += caps_.clearScreen;
  Cleared();
  return out;
}

std::string ScreenWriter::Notice(const std::vector<std::string>& lines, int rows, int columns,
                                 Rendition rendition) {
  std::string out = Clear();
  if (!encoding_.IsUtf8()) {
    out += caps_.exitAlternate;
    alternateOn_ = false;
    charsetKnown_ = true;
  }
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (int k = 0; k < static_cast<int>(lines.size()) && top + k < rows; ++k) {
    const int left = std::max(0, (columns - static_cast<int>(lines[k].size())) / 2);
    out += ExpandCapability(caps_.cursorAddress, top + k, left);
    SetRendition(out, Supported(rendition));
    out += lines[k];
  }
  SetRendition(out, Rendition{});
  SetShape(out, CursorShape::Hidden);
  // The terminal shows the notice, not the grid: the next update draws all.
  shownKnown_ = false;
  cursor_ = {};
  return out;
}

std::string ScreenWriter::Bell() const {
  return caps_.bell.empty() ? "\a" : caps_.bell;
}

void ScreenWriter::Forget() {
  askedKnown_ = false;
  charsetKnown_ = false;
  shownKnown_ = false;
  renditionKnown_ = false;
  std::fill(renditionCosts_.begin(), renditionCosts_.end(), kUnknownCost);
  shapeKnown_ = false;
  cursor_ = {};
}

const std::string& ScreenWriter::Update(const TerminalCells& asked, const TerminalCursor& cursor) {
  return UpdateCells(asked, cursor, nullptr);
}

const std::string& ScreenWriter::Update(const TerminalCells& asked, const TerminalCursor& cursor,
                                        const std::vector<int>& changed) {
  return UpdateCells(asked, cursor, &changed);
}

void ScreenWriter::Consider(int index, const TerminalCells& asked) {
  TerminalCell& cell = wanted_[index];
  cell = {asked[index].glyph, Supported(asked[index].rendition)};
  if (shownKnown_ && LookAlike(shown_[index], cell)) return;
  const int row = index / kScreenColumnCount;
  const int column = index % kScreenColumnCount;
  const bool lastCellOfTerminal = row == terminalRows_ - 1 && column == terminalColumns_ - 1;
  if (lastCellOfTerminal && caps_.autoMargins && !caps_.deferredWrap) {
    // Writing it would scroll the whole terminal up a line.
    shown_[index] = cell;
    return;
  }
  pending_.push_back(index);
}

const std::string& ScreenWriter::UpdateCells(const TerminalCells& asked,
                                             const TerminalCursor& cursor,
                                             const std::vector<int>* changed) {
  // What the terminal can show of each cell is what is compared with what
  // it shows, or a cell it cannot show exactly would be sent every time.
  TerminalCells& cells = wanted_;
  renditions_.clear();
  journal_.clear();
  // A cell asked for as last time shows as it should: only the others are
  // looked at again.
  const bool sameAsLastTime = askedKnown_ && shownKnown_;
  // The update's bytes, and both orders tried below, are made in buffers
  // kept from update to update: a step of a wipe allocates nothing.
  std::string& out = out_;
  out.clear();
  // Hidden first, so that the cursor is not seen travelling while cells
  // are written; shown last, once it is where it belongs.
  if (cursor.shape == CursorShape::Hidden) SetShape(out, CursorShape::Hidden);
  pending_.clear();
  if (sameAsLastTime && changed != nullptr) {
    for (const int index : *changed) {
      if (asked[index] == asked_[index]) continue;
      Consider(index, asked);
      asked_[index] = asked[index];
    }
  } else {
    for (int index = 0; index < kScreenCellCount; ++index) {
      if (sameAsLastTime && asked[index] == asked_[index]) continue;
      Consider(index, asked);
    }
    asked_ = asked;
  }
  askedKnown_ = true;
  renditionCosts_.clear();
  const auto markToWrite = [this] {
    toWrite_.fill(false);
    for (int index : pending_) toWrite_[index] = true;
  };
  if (pending_.size() > kLargestOrderedUpdate) {
    markToWrite();
    WriteInRowOrder(out, cells);
  } else {
    // The cheapest-first order is a guess that can lose to plain row
    // order on a dense update; both are made and the shorter is sent.
    const Known before = Save();
    std::string& inRows = inRows_;
    inRows.clear();
    journal_.clear();
    markToWrite();
    WriteInRowOrder(inRows, cells);
    const Known afterRows = Save();
    std::vector<ShownChange>& rowChanges = rowChanges_;
    rowChanges.clear();
    rowChanges.swap(journal_);
    Undo(rowChanges);
    Restore(before);
    std::string& cheapest = cheapest_;
    cheapest.clear();
    markToWrite();
    // Once it is longer than row order, it has lost: it is left unfinished.
    WriteInCheapestOrder(cheapest, cells, inRows.size());
    if (inRows.size() < cheapest.size()) {
      Undo(journal_);
      for (const ShownChange& change : rowChanges) shown_[change.index] = change.after;
      Restore(afterRows);
      out += inRows;
    } else {
      out += cheapest;
    }
    journal_.clear();
  }
  shownKnown_ = true;
  if (cursor.shape != CursorShape::Hidden) {
    MoveTo(out, cursor.row, cursor.column, cells);
    SetShape(out, cursor.shape);
  }
  return out;
}

std::string ScreenWriter::Release() {
  std::string out;
  if (!encoding_.IsUtf8() && (!charsetKnown_ || alternateOn_)) out += caps_.exitAlternate;
  if (!renditionKnown_ || rendition_ != Rendition{}) out += caps_.normal;
  if (!shapeKnown_ || shape_ != CursorShape::Normal) out += caps_.showCursor;
  Forget();
  return out;
}

ScreenWriter::Known ScreenWriter::Save() const {
  return {shownKnown_, rendition_, renditionKnown_, cursor_, alternateOn_, charsetKnown_};
}

void ScreenWriter::SetShown(int index, const TerminalCell& cell) {
  journal_.push_back({index, shown_[index], cell});
  shown_[index] = cell;
}

void ScreenWriter::Undo(const std::vector<ShownChange>& changes) {
  for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
    shown_[change->index] = change->before;
  }
}

void ScreenWriter::Restore(const Known& known) {
  shownKnown_ = known.shownKnown;
  alternateOn_ = known.alternateOn;
  charsetKnown_ = known.charsetKnown;
  rendition_ = known.rendition;
  renditionKnown_ = known.renditionKnown;
  cursor_ = known.cursor;
  std::fill(renditionCosts_.begin(), renditionCosts_.end(), kUnknownCost);
}

void ScreenWriter::WriteInRowOrder(std::string& out, const TerminalCells& cells) {
  for (int index : pending_) {
    if (toWrite_[index]) Draw(out, index, cells);
  }
}

void ScreenWriter::WriteInCheapestOrder(std::string& out, const TerminalCells& cells,
                                        std::size_t limit) {
  for (auto& row : pendingOfRow_) row.clear();
  for (int index : pending_) {
    pendingOfRow_[index / kScreenColumnCount].push_back(index % kScreenColumnCount);
    // A few renditions serve a whole screen: each is numbered once.
    const Rendition& wanted = cells[index].rendition;
    std::size_t number = 0;
    while (number < renditions_.size() && renditions_[number] != wanted) ++number;
    if (number == renditions_.size()) renditions_.push_back(wanted);
    renditionOf_[index] = static_cast<std::uint8_t>(std::min<std::size_t>(number, 255));
  }
  if (renditions_.size() > 255) renditions_.resize(255);  // the rest are costed as they come
  renditionCosts_.assign(renditions_.size(), kUnknownCost);
  std::size_t left = pending_.size();
  // The rows that still have cells to write.
  std::uint32_t rowsLeft = 0;
  for (int row = 0; row < kScreenRowCount; ++row) {
    if (!pendingOfRow_[row].empty()) rowsLeft |= 1u << row;
  }
  while (left > 0 && out.size() <= limit) {
    // The rows by the cheapest move into them: a row whose cheapest move
    // costs more than the best cell so far holds no better one. Few rows
    // are looked at before that, so each is taken in the order of its
    // floor (kept for every place of the cursor) until one cannot win.
    const std::uint32_t* floors = moves_.FloorsOfRows(cursor_);
    const std::uint8_t* byFloor = moves_.RowsByFloor(cursor_);
    // The first of the cheapest in row order, so that runs stay in order.
    int chosen = -1;
    std::size_t chosenCost = std::numeric_limits<std::size_t>::max();
    for (int k = 0; k < kScreenRowCount && chosenCost > 0; ++k) {
      const int row = byFloor[k];
      if ((rowsLeft & (1u << row)) == 0) continue;
      const std::size_t floor = floors[row];
      if (floor > chosenCost) break;
      const int first = row * kScreenColumnCount;
      if (floor == chosenCost && first + pendingOfRow_[row].front() > chosen) continue;
      const auto weigh = [&](int index) {
        // The move alone rules most cells out before their colours are
        // looked at: a colour costs nothing or more.
        const std::size_t move = MoveCostOf(index, cells);
        if (move == kNoMove || move > chosenCost || (move == chosenCost && index > chosen)) return;
        const std::size_t cost = move + ColourCostOf(index, cells);
        if (cost < chosenCost || (cost == chosenCost && index < chosen)) {
          chosen = index;
          chosenCost = cost;
        }
      };
      if (pendingOfRow_[row].size() <= kLongestRowScan) {
        for (int column : pendingOfRow_[row]) {
          const int index = first + column;
          if (chosenCost == 0 || (floor == chosenCost && index > chosen)) break;
          weigh(index);
        }
        continue;
      }
      // A row full of cells to write: only the columns within reach of the
      // best cost so far are weighed, those a move reaches cheaply and
      // those a rewrite of the cells on from the cursor does.
      if (row == cursor_.row && cursor_.column >= 0) {
        const int last = std::min(kScreenColumnCount - 1, cursor_.column + kLongestRewrite);
        for (int column = cursor_.column + 1; column <= last; ++column) {
          if (toWrite_[first + column]) weigh(first + column);
        }
      }
      moves_.ForColumnsWithin(cursor_, row, chosenCost, [&](int column) {
        if (toWrite_[first + column]) weigh(first + column);
        return chosenCost;
      });
    }
    const int drawn = Draw(out, chosen, cells);
    // Every cell of an erased run is done with the first.
    std::vector<int>& columns = pendingOfRow_[chosen / kScreenColumnCount];
    const int column = chosen % kScreenColumnCount;
    const auto first = std::lower_bound(columns.begin(), columns.end(), column);
    const auto last = std::lower_bound(first, columns.end(), column + drawn);
    left -= static_cast<std::size_t>(last - first);
    columns.erase(first, last);
    if (columns.empty()) rowsLeft &= ~(1u << (chosen / kScreenColumnCount));
  }
}

std::size_t ScreenWriter::MoveCostOf(int index, const TerminalCells& cells) const {
  const int row = index / kScreenColumnCount;
  const int column = index % kScreenColumnCount;
  std::size_t move = moves_.Cost(cursor_, row, column);
  if (cursor_.row == row && cursor_.column >= 0 && column > cursor_.column) {
    move = std::min(move, RewriteCost(row, cursor_.column, column, cells));
  }
  return move;
}

std::size_t ScreenWriter::ColourCostOf(int index, const TerminalCells& cells) {
  const Rendition wanted = RenditionFor(cells[index]);
  if (renditionKnown_ && wanted == rendition_) return 0;
  const std::size_t number = renditionOf_[index];
  if (number < renditions_.size() && renditions_[number] == wanted) {
    if (renditionCosts_[number] == kUnknownCost) {
      renditionCosts_[number] = RenditionBytes(wanted).size();
    }
    return renditionCosts_[number];
  }
  return RenditionBytes(wanted).size();
}

int ScreenWriter::Draw(std::string& out, int index, const TerminalCells& cells) {
  const int row = index / kScreenColumnCount;
  const int column = index % kScreenColumnCount;
  MoveTo(out, row, column, cells);
  const Rendition rendition = RenditionFor(cells[index]);
  SetRendition(out, rendition);
  const ErasedRun run = ErasableRun(index, rendition, cells);
  if (run.count == 0) {
    toWrite_[index] = false;
    WriteCell(out, index, cells[index]);
    return 1;
  }
  out += *run.bytes;
  for (int at = index; at < index + run.count; ++at) {
    toWrite_[at] = false;
    SetShown(at, {U' ', rendition_});
  }
  // Erasing leaves the cursor where it was.
  return run.count;
}

ScreenWriter::ErasedRun ScreenWriter::ErasableRun(int index, const Rendition& rendition,
                                                  const TerminalCells& cells) const {
  // Erased cells take the background the terminal is in, and nothing of a
  // reversed rendition: only a plain blank run is erased, and only where
  // the terminal promises to fill with the background colour.
  if (!caps_.backColourErase || rendition.reverse || cells[index].glyph != U' ') return {};
  if (caps_.eraseChars.empty() && caps_.eraseLine.empty()) return {};
  const int row = index / kScreenColumnCount;
  const int column = index % kScreenColumnCount;
  const TerminalCell blank{U' ', rendition};
  // The run: the blanks from here on that are still to write, or that the
  // terminal already shows as they are to be.
  int end = column;
  int written = column;  // one past the last cell still to write
  for (int c = column; c < kScreenColumnCount; ++c) {
    const int at = row * kScreenColumnCount + c;
    if (!LookAlike(cells[at], blank)) break;
    if (toWrite_[at]) {
      written = c + 1;
    } else if (!shownKnown_ || !LookAlike(shown_[at], blank)) {
      break;
    }
    end = c + 1;
  }
  const int count = written - column;
  // Writing the blanks costs a byte each and leaves the cursor after them.
  std::size_t best = static_cast<std::size_t>(count);
  ErasedRun run;
  if (!caps_.eraseChars.empty() && count > 1) {
    const std::string& bytes = eraseChars_[static_cast<std::size_t>(count)];
    const std::size_t after =
        written < kScreenColumnCount ? moves_.Cost({row, column}, row, written) : 0;
    if (after != kNoMove && bytes.size() + after < best) {
      best = bytes.size() + after;
      run = {count, &bytes};
    }
  }
  // To the end of the line only where the line ends with the grid.
  if (!caps_.eraseLine.empty() && end == kScreenColumnCount &&
      terminalColumns_ == kScreenColumnCount && caps_.eraseLine.size() < best) {
    run = {kScreenColumnCount - column, &caps_.eraseLine};
  }
  return run;
}

Rendition ScreenWriter::RenditionFor(const TerminalCell& cell) const {
  const Rendition& wanted = cell.rendition;
  // A blank shows only its background: it may keep the colours and
  // attributes the terminal is in when their background is the same.
  if (renditionKnown_ && LookAlike({U' ', rendition_}, {cell.glyph, wanted})) return rendition_;
  return wanted;
}

void ScreenWriter::AppendGlyph(std::string& out, char32_t glyph) {
  if (encoding_.IsUtf8()) {
    AppendUtf8(out, glyph);
    return;
  }
  const EncodedGlyph& encoded = encoding_.Of(glyph);
  if (!charsetKnown_ || encoded.alternate != alternateOn_) {
    out += encoded.alternate ? caps_.enterAlternate : caps_.exitAlternate;
    alternateOn_ = encoded.alternate;
    charsetKnown_ = true;
  }
  out += encoded.bytes;
}

std::size_t ScreenWriter::GlyphLength(char32_t glyph) const {
  if (encoding_.IsUtf8()) return Utf8LengthOf(glyph);
  const EncodedGlyph& encoded = encoding_.Of(glyph);
  // Writing cells again never switches the character set.
  if (!charsetKnown_ || encoded.alternate != alternateOn_) return kNoMove;
  return encoded.bytes.size();
}

void ScreenWriter::WriteCell(std::string& out, int index, const TerminalCell& cell) {
  AppendGlyph(out, cell.glyph);
  SetShown(index, {cell.glyph, rendition_});
  const int column = index % kScreenColumnCount;
  if (column + 1 < terminalColumns_) {
    cursor_.column = column + 1;
  } else if (caps_.deferredWrap) {
    cursor_.column = -1;  // waiting to wrap
  } else if (caps_.autoMargins) {
    cursor_ = {cursor_.row + 1, 0};
  }
}

void ScreenWriter::MoveTo(std::string& out, int row, int column, const TerminalCells& cells) {
  if (cursor_.row == row && cursor_.column == column) return;
  const std::size_t move = moves_.Cost(cursor_, row, column);
  if (cursor_.row == row && cursor_.column >= 0 && column > cursor_.column &&
      RewriteCost(row, cursor_.column, column, cells) < move) {
    for (int c = cursor_.column; c < column; ++c) {
      const int index = row * kScreenColumnCount + c;
      AppendGlyph(out, cells[index].glyph);
      SetShown(index, {cells[index].glyph, rendition_});
    }
  } else {
    moves_.AppendBytes(out, cursor_, row, column);
  }
  cursor_ = {row, column};
}

std::size_t ScreenWriter::RewriteCost(int row, int from, int to, const TerminalCells& cells) const {
  if (to - from > kLongestRewrite || !renditionKnown_ || !shownKnown_) return kNoMove;
  std::size_t cost = 0;
  for (int c = from; c < to; ++c) {
    const int index = row * kScreenColumnCount + c;
    const TerminalCell again{cells[index].glyph, rendition_};
    if (!LookAlike(shown_[index], cells[index]) || !LookAlike(again, cells[index])) return kNoMove;
    const std::size_t length = GlyphLength(cells[index].glyph);
    if (length == kNoMove) return kNoMove;
    cost += length;
  }
  return cost;
}

// What the terminal cannot show is not asked of it.
Rendition ScreenWriter::Supported(Rendition wanted) const {
  if (caps_.bold.empty()) wanted.bold = false;
  if (caps_.dim.empty()) wanted.dim = false;
  if (caps_.blink.empty()) wanted.blink = false;
  if (caps_.reverse.empty()) wanted.reverse = false;
  if (caps_.foreground.empty()) wanted.foreground = -1;
  if (caps_.background.empty()) wanted.background = -1;
  return wanted;
}

void ScreenWriter::SetRendition(std::string& out, const Rendition& wanted) {
  if (renditionKnown_ && wanted == rendition_) return;
  // The terminal's own normal rendition may take it out of the alternate
  // character set too.
  if (!caps_.ansiRendition && (!renditionKnown_ || NeedsReset(rendition_, wanted))) {
    charsetKnown_ = false;
  }
  out += RenditionBytes(wanted);
  rendition_ = wanted;
  renditionKnown_ = true;
  std::fill(renditionCosts_.begin(), renditionCosts_.end(), kUnknownCost);
}

std::string ScreenWriter::RenditionBytes(const Rendition& wanted) const {
  const bool reset = !renditionKnown_ || NeedsReset(rendition_, wanted);
  const Rendition from = reset ? Rendition{} : rendition_;
  std::string out;
  if (caps_.ansiRendition) {
    std::string parameters = reset ? "0" : "";
    const auto add = [&parameters](int parameter) {
      if (!parameters.empty()) parameters += ';';
      parameters += std::to_string(parameter);
    };
    if (wanted.bold && !from.bold) add(1);
    if (wanted.dim && !from.dim) add(2);
    if (wanted.blink && !from.blink) add(5);
    if (wanted.reverse && !from.reverse) add(7);
    if (wanted.foreground != from.foreground) {
      add(wanted.foreground < 8 ? 30 + wanted.foreground : 90 + wanted.foreground - 8);
    }
    if (wanted.background != from.background) add(40 + wanted.background);
    if (parameters == "0") parameters.clear();  // ESC [ m is the normal rendition too
    return "\x1b[" + parameters + "m";
  }
  if (reset) out += caps_.normal;
  if (wanted.bold && !from.bold) out += caps_.bold;
  if (wanted.dim && !from.dim) out += caps_.dim;
  if (wanted.blink && !from.blink) out += caps_.blink;
  if (wanted.reverse && !from.reverse) out += caps_.reverse;
  if (wanted.foreground != from.foreground) {
    out += ExpandCapability(caps_.foreground, wanted.foreground);
  }
  if (wanted.background != from.background) {
    out += ExpandCapability(caps_.background, wanted.background);
  }
  return out;
}

void ScreenWriter::SetShape(std::string& out, CursorShape shape) {
  if (shapeKnown_ && shape == shape_) return;
  switch (shape) {
    case CursorShape::Hidden:
      out += caps_.hideCursor;
      break;
    case CursorShape::Normal:
      out += caps_.showCursor;
      break;
    case CursorShape::Strong:
      // Some terminals' very visible cursor only changes its look and does
      // not show a hidden one; without one, the normal cursor stands in.
      if (caps_.strongCursor.empty() || !shapeKnown_ || shape_ == CursorShape::Hidden) {
        out += caps_.showCursor;
      }
      out += caps_.strongCursor;
      break;
  }
  shape_ = shape;
  shapeKnown_ = true;
}

}  // namespace keldrix
