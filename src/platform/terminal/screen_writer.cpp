#include "platform/terminal/screen_writer.h"

#include <optional>
#include <utility>

namespace keldrix {
namespace {

// Repeating a one-step move, or writing cells again, pays only over short
// distances; looking further is wasted work.
constexpr int kLongestRepeatedStep = 4;
constexpr int kLongestRewrite = 8;

void AppendUtf8(std::string& out, char32_t glyph) {
  if (glyph < 0x80) {
    out += static_cast<char>(glyph);
  } else if (glyph < 0x800) {
    out += static_cast<char>(0xC0 | (glyph >> 6));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (glyph >> 12));
    out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  }
}

std::string Repeated(const std::string& step, int count) {
  std::string out;
  for (int k = 0; k < count; ++k) out += step;
  return out;
}

// The shortest of the candidates that exist.
void KeepShorter(std::optional<std::string>& best, std::string candidate) {
  if (!best || candidate.size() < best->size()) best = std::move(candidate);
}

// A counted move, or one step repeated a few times.
void CountedOrRepeated(std::optional<std::string>& best, const std::string& counted,
                       const std::string& one, int count) {
  if (!counted.empty()) KeepShorter(best, ExpandCapability(counted, count));
  if (!one.empty() && count <= kLongestRepeatedStep) KeepShorter(best, Repeated(one, count));
}

}  // namespace

bool LookAlike(const TerminalCell& a, const TerminalCell& b) {
  if (a == b) return true;
  if (a.glyph != U' ' || b.glyph != U' ') return false;
  const Rendition& x = a.rendition;
  const Rendition& y = b.rendition;
  if (x.reverse != y.reverse) return false;
  // A reversed blank shows its foreground, brightness and blinking.
  if (x.reverse) {
    return x.foreground == y.foreground && x.bold == y.bold && x.dim == y.dim &&
           x.blink == y.blink;
  }
  return x.background == y.background;
}

ScreenWriter::ScreenWriter(OutputCapabilities capabilities) : caps_(std::move(capabilities)) {}

void ScreenWriter::SetTerminalSize(int rows, int columns) {
  terminalRows_ = rows;
  terminalColumns_ = columns;
}

std::string ScreenWriter::NormalRendition() {
  rendition_ = Rendition{};
  renditionKnown_ = true;
  return caps_.normal;
}

void ScreenWriter::Cleared() {
  shown_.fill(TerminalCell{});
  shownKnown_ = true;
  cursor_ = {0, 0};
}

void ScreenWriter::Forget() {
  shownKnown_ = false;
  renditionKnown_ = false;
  shapeKnown_ = false;
  cursor_ = {};
}

std::string ScreenWriter::Update(const TerminalCells& cells, const TerminalCursor& cursor) {
  std::string out;
  // Hidden first, so that the cursor is not seen travelling while cells
  // are written; shown last, once it is where it belongs.
  if (cursor.shape == CursorShape::Hidden) SetShape(out, CursorShape::Hidden);
  for (int index = 0; index < kScreenCellCount; ++index) {
    if (shownKnown_ && LookAlike(shown_[index], cells[index])) continue;
    const int row = index / kScreenColumnCount;
    const int column = index % kScreenColumnCount;
    const bool lastCellOfTerminal = row == terminalRows_ - 1 && column == terminalColumns_ - 1;
    if (lastCellOfTerminal && caps_.autoMargins && !caps_.deferredWrap) {
      // Writing it would scroll the whole terminal up a line.
      shown_[index] = cells[index];
      continue;
    }
    MoveTo(out, row, column, cells);
    SetRendition(out, cells[index].rendition);
    WriteCell(out, index, cells[index]);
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
  if (!renditionKnown_ || rendition_ != Rendition{}) out += caps_.normal;
  if (!shapeKnown_ || shape_ != CursorShape::Normal) out += caps_.showCursor;
  Forget();
  return out;
}

void ScreenWriter::WriteCell(std::string& out, int index, const TerminalCell& cell) {
  AppendUtf8(out, cell.glyph);
  shown_[index] = {cell.glyph, rendition_};
  const int column = index % kScreenColumnCount;
  if (column + 1 < terminalColumns_) {
    cursor_.column = column + 1;
  } else if (caps_.deferredWrap) {
    cursor_.column = -1;  // waiting to wrap: only a carriage return is sure
  } else if (caps_.autoMargins) {
    cursor_ = {cursor_.row + 1, 0};
  }
}

void ScreenWriter::MoveTo(std::string& out, int row, int column, const TerminalCells& cells) {
  if (cursor_.row == row && cursor_.column == column) return;
  std::optional<std::string> best;
  if (!caps_.cursorAddress.empty()) {
    KeepShorter(best, ExpandCapability(caps_.cursorAddress, row, column));
  }
  std::optional<std::string> rewrite;
  if (cursor_.row >= 0) {
    const std::optional<std::string> vertical = VerticalMove(cursor_.row, row);
    const std::optional<std::string> fromStart = HorizontalMove(0, column);
    if (!caps_.carriageReturn.empty() && fromStart) {
      if (vertical) KeepShorter(best, caps_.carriageReturn + *vertical + *fromStart);
      // A line feed after a carriage return goes one row down whether or
      // not the terminal turns it into a new line of its own.
      if (row == cursor_.row + 1) KeepShorter(best, caps_.carriageReturn + "\n" + *fromStart);
    }
    if (cursor_.column >= 0 && vertical) {
      if (const auto horizontal = HorizontalMove(cursor_.column, column)) {
        KeepShorter(best, *vertical + *horizontal);
      }
    }
    if (row == cursor_.row && column > cursor_.column && cursor_.column >= 0 &&
        CanRewrite(row, cursor_.column, column, cells)) {
      std::string again;
      for (int c = cursor_.column; c < column; ++c) {
        AppendUtf8(again, cells[row * kScreenColumnCount + c].glyph);
      }
      if (!best || again.size() < best->size()) rewrite = std::move(again);
    }
  }
  if (rewrite) {
    for (int c = cursor_.column; c < column; ++c) {
      const int index = row * kScreenColumnCount + c;
      shown_[index] = {cells[index].glyph, rendition_};
    }
    out += *rewrite;
  } else if (best) {
    out += *best;
  }
  cursor_ = {row, column};
}

std::optional<std::string> ScreenWriter::HorizontalMove(int from, int to) const {
  if (from == to) return "";
  std::optional<std::string> best;
  if (to > from) {
    CountedOrRepeated(best, caps_.right, caps_.rightOne, to - from);
  } else {
    CountedOrRepeated(best, caps_.left, caps_.leftOne, from - to);
  }
  if (!caps_.columnAddress.empty()) KeepShorter(best, ExpandCapability(caps_.columnAddress, to));
  return best;
}

std::optional<std::string> ScreenWriter::VerticalMove(int from, int to) const {
  if (from == to) return "";
  std::optional<std::string> best;
  if (to > from) {
    if (!caps_.down.empty()) KeepShorter(best, ExpandCapability(caps_.down, to - from));
  } else {
    CountedOrRepeated(best, caps_.up, caps_.upOne, from - to);
  }
  if (!caps_.rowAddress.empty()) KeepShorter(best, ExpandCapability(caps_.rowAddress, to));
  return best;
}

bool ScreenWriter::CanRewrite(int row, int from, int to, const TerminalCells& cells) const {
  if (to - from > kLongestRewrite || !renditionKnown_ || !shownKnown_) return false;
  for (int c = from; c < to; ++c) {
    const int index = row * kScreenColumnCount + c;
    const TerminalCell again{cells[index].glyph, rendition_};
    if (!LookAlike(shown_[index], cells[index]) || !LookAlike(again, cells[index])) return false;
  }
  return true;
}

void ScreenWriter::SetRendition(std::string& out, Rendition wanted) {
  // What the terminal cannot show is not asked of it.
  if (caps_.bold.empty()) wanted.bold = false;
  if (caps_.dim.empty()) wanted.dim = false;
  if (caps_.blink.empty()) wanted.blink = false;
  if (caps_.reverse.empty()) wanted.reverse = false;
  if (caps_.foreground.empty()) wanted.foreground = -1;
  if (caps_.background.empty()) wanted.background = -1;
  if (renditionKnown_ && wanted == rendition_) return;
  if (caps_.ansiRendition) {
    AnsiRendition(out, wanted);
  } else {
    CapabilityRendition(out, wanted);
  }
  rendition_ = wanted;
  renditionKnown_ = true;
}

namespace {

// Whether going from `from` to `to` needs the normal rendition first:
// an attribute or a colour goes back to the terminal's own.
bool NeedsReset(const Rendition& from, const Rendition& to) {
  return (from.bold && !to.bold) || (from.dim && !to.dim) || (from.blink && !to.blink) ||
         (from.reverse && !to.reverse) || (from.foreground >= 0 && to.foreground < 0) ||
         (from.background >= 0 && to.background < 0);
}

}  // namespace

void ScreenWriter::AnsiRendition(std::string& out, const Rendition& wanted) {
  const bool reset = !renditionKnown_ || NeedsReset(rendition_, wanted);
  const Rendition from = reset ? Rendition{} : rendition_;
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
  out += "\x1b[" + parameters + "m";
}

void ScreenWriter::CapabilityRendition(std::string& out, const Rendition& wanted) {
  Rendition from = rendition_;
  if (!renditionKnown_ || NeedsReset(rendition_, wanted)) {
    out += caps_.normal;
    from = Rendition{};
  }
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
