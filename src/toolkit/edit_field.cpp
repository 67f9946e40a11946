// EditField: the one-line editor behind every typed value.
//
// The text is kept indexed by screen column: while the field holds
// anything, its character k (1-based) belongs to screen column k, so the
// text starts with firstColumn - 1 blanks and its length is the column of
// its last character. Every key is judged against that picture; a key the
// field cannot take is refused with ErrorBeep and changes nothing. The
// editor leaves only on Enter, handing back the text from the field's first
// column on.
#include "toolkit/edit_field.h"

#include <algorithm>
#include <optional>

#include "platform/pc_scan_codes.h"
#include "toolkit/cell_position.h"
#include "toolkit/error_beep.h"
#include "toolkit/fault.h"
#include "toolkit/wait_key.h"

namespace keldrix {
namespace {

constexpr char kLeftMarker = '\x10';          // ► before the field
constexpr char kRightMarker = '\x11';         // ◄ after it
constexpr CursorLines kInsertCursor{6, 7};    // thin underline
constexpr CursorLines kOvertypeCursor{1, 7};  // nearly full block
constexpr int kLastScreenColumn = 80;

class FieldEditor {
 public:
  FieldEditor(TextConsole& console, CellPosition start, int width)
      : console_(console),
        row_(start.row),
        firstColumn_(start.column),
        lastColumn_(start.column + width - 1),
        width_(width),
        cursorColumn_(start.column) {}

  void Start(std::string_view initial) {
    if (initial.empty()) return;
    console_.MoveCursor(row_, firstColumn_);
    console_.WriteText(initial, true);
    cursorColumn_ = std::min(firstColumn_ + static_cast<int>(initial.size()), kLastScreenColumn);
    text_.assign(firstColumn_ - 1, ' ');
    text_.append(initial);
  }

  // Runs keys until Enter; returns the text from the field's first column.
  std::string Run() {
    for (;;) {
      console_.MoveCursor(row_, cursorColumn_);
      console_.SetCursorShape(true, overtype_ ? kOvertypeCursor : kInsertCursor);
      const std::string key = WaitForKeyPress(console_);
      console_.SetCursorShape(false, kInsertCursor);
      if (IsEnter(key)) break;
      if (!Apply(key)) ErrorBeep(console_);
      // The cursor never stands beyond the screen's last column.
      cursorColumn_ = std::min(cursorColumn_, kLastScreenColumn);
    }
    if (text_.empty()) return {};
    return text_.substr(std::min<std::size_t>(text_.size(), firstColumn_ - 1));
  }

 private:
  static bool IsEnter(const std::string& key) { return key.size() == 1 && key[0] == key::kEnter; }
  int Length() const { return static_cast<int>(text_.size()); }
  bool BlankAt(int column) const {
    return column >= 1 && column <= Length() && text_[column - 1] == ' ';
  }

  // Handles one key; false when the key is refused (nothing changed).
  bool Apply(const std::string& key) {
    const auto first = static_cast<unsigned char>(key[0]);
    if (key.size() == 1 && first >= ' ') return Type(key[0]);
    if (key.size() == 2) return ApplyExtended(static_cast<unsigned char>(key[1]));
    if (key.size() == 1) return ApplyControl(first);
    return false;
  }

  bool ApplyExtended(unsigned char scan) {
    const int len = Length();
    switch (scan) {
      case scan::kLeft:
        if (cursorColumn_ <= firstColumn_) return false;
        --cursorColumn_;
        return true;
      case scan::kRight:
        if (len < cursorColumn_) return false;
        ++cursorColumn_;
        return true;
      case scan::kInsert:
        overtype_ = !overtype_;
        return true;
      case scan::kDelete:
        if (cursorColumn_ < firstColumn_ || len < cursorColumn_) return false;
        text_.erase(cursorColumn_ - 1, 1);
        Redraw();
        return true;
      case scan::kHome:
        if (text_.empty()) return false;
        cursorColumn_ = firstColumn_;
        return true;
      case scan::kEnd:
        if (text_.empty()) return false;
        cursorColumn_ = len + 1;
        return true;
      case scan::kCtrlLeft:
        if (text_.empty() || cursorColumn_ - firstColumn_ < 2) return false;
        cursorColumn_ = WordStartLeftOfCursor();
        Redraw();
        return true;
      case scan::kCtrlRight:
        if (text_.empty() || len < cursorColumn_) return false;
        cursorColumn_ = BlankRightOfCursor().value_or(len) + 1;
        Redraw();
        return true;
      default:
        return false;
    }
  }

  bool ApplyControl(unsigned char code) {
    switch (code) {
      case key::kEsc:
        text_.clear();
        cursorColumn_ = firstColumn_;
        ClearField();
        return true;
      case key::kBackspace:
        if (cursorColumn_ <= firstColumn_ || cursorColumn_ == 1) return false;
        if (!text_.empty() && cursorColumn_ - 1 <= Length()) text_.erase(cursorColumn_ - 2, 1);
        --cursorColumn_;
        if (!text_.empty()) Redraw();
        return true;
      case key::Control('d'):
        CutFromCursor();
        Redraw();
        return true;
      case key::Control('t'): {
        if (text_.empty() || Length() < cursorColumn_) return false;
        if (const auto blank = BlankRightOfCursor()) {
          text_.erase(cursorColumn_ - 1, *blank - cursorColumn_ + 1);
        } else {
          CutFromCursor();
        }
        Redraw();
        return true;
      }
      default:
        return false;
    }
  }

  bool Type(char c) {
    if (cursorColumn_ < firstColumn_ || cursorColumn_ > lastColumn_) return false;
    const int len = Length();
    if (len < cursorColumn_) {
      text_.append(cursorColumn_ - 1 - len, ' ');
      text_.push_back(c);
      WriteAtCursor(c);
    } else if (overtype_) {
      text_[cursorColumn_ - 1] = c;
      WriteAtCursor(c);
    } else {
      if (len >= lastColumn_) return false;  // full: nothing can be pushed right
      text_.insert(text_.begin() + (cursorColumn_ - 1), c);
      Redraw();
    }
    ++cursorColumn_;
    return true;
  }

  // The column just after the nearest blank found leftwards from two
  // characters left of the cursor, or the field's first column.
  int WordStartLeftOfCursor() const {
    for (int column = cursorColumn_ - 2; column >= firstColumn_; --column) {
      if (BlankAt(column)) return column + 1;
    }
    return firstColumn_;
  }

  // The first blank from the cursor on, short of the text's last character.
  std::optional<int> BlankRightOfCursor() const {
    for (int column = cursorColumn_; column < Length(); ++column) {
      if (BlankAt(column)) return column;
    }
    return std::nullopt;
  }

  void CutFromCursor() {
    if (cursorColumn_ - 1 < Length()) text_.resize(std::max(cursorColumn_ - 1, 0));
  }

  void WriteAtCursor(char c) {
    console_.MoveCursor(row_, cursorColumn_);
    console_.WriteText(std::string_view(&c, 1), false);
  }

  // Blanks the whole field.
  void ClearField() {
    if (width_ < 0) throw Fault(FaultKind::IllegalArgument);
    console_.MoveCursor(row_, firstColumn_);
    console_.WriteText(std::string(static_cast<std::size_t>(width_), ' '), false);
  }

  // Shows the field's content again after an edit that moved characters.
  void Redraw() {
    if (text_.empty()) {
      cursorColumn_ = firstColumn_;
      ClearField();
      return;
    }
    // A content longer than the field asks for a negative count of blanks.
    const int blanks = lastColumn_ - Length();
    if (blanks < 0) throw Fault(FaultKind::IllegalArgument);
    std::string shown = text_.substr(std::min<std::size_t>(text_.size(), firstColumn_ - 1));
    shown.append(blanks, ' ');
    console_.MoveCursor(row_, firstColumn_);
    console_.WriteText(shown, false);
  }

  TextConsole& console_;
  const int row_, firstColumn_, lastColumn_, width_;
  int cursorColumn_;
  bool overtype_ = false;
  std::string text_;
};

}  // namespace

void EditField(TextConsole& console, int row, int& column, int& width, Colours colours,
               std::string_view prompt, std::string& text) {
  console.SetTextColours(colours);
  std::string initial;
  if (width < 0) {
    width = -width;
    initial = text;
  }
  const int promptWidth = prompt.empty() ? 0 : static_cast<int>(prompt.size()) + 2;
  if (column == 0) column = 40 - (width + promptWidth) / 2;
  const int firstColumn = column + promptWidth;

  console.MoveCursor(row, column);
  console.WriteText(prompt, false);
  console.MoveCursor(row, firstColumn - 1);
  std::string frame(1, kLeftMarker);
  frame.append(width, ' ');
  frame.push_back(kRightMarker);
  console.WriteText(frame, false);

  FieldEditor editor(console, {row, firstColumn}, width);
  editor.Start(initial);
  text = editor.Run();
}

}  // namespace keldrix
