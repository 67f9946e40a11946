// EnterMultipleValue and EnterSubmultipleValue: the field editor, run again
// until the entry rules accept what was typed.
//
// A refused text simply reopens the field at the same place: the width
// handed to EditField is positive, so every edit starts from an empty
// field, and nothing is printed or sounded here. An overflowing value is
// not caught: its Fault leaves the routine with `value` unchanged.
#include "engvalues/enter_value.h"

#include "engvalues/entry_rules.h"
#include "toolkit/edit_field.h"

namespace keldrix {
namespace {

// EditField stores a computed column and width back; the caller's field
// must stay where it asked for it on every round.
void EditOnce(TextConsole& console, std::string& text, int row, int column, int width,
              Colours colours) {
  int fieldColumn = column;
  int fieldWidth = width;
  EditField(console, row, fieldColumn, fieldWidth, colours, "", text);
}

}  // namespace

void EnterMultipleValue(TextConsole& console, std::string& text, int row, int column, int width,
                        Colours colours, float& value) {
  for (;;) {
    EditOnce(console, text, row, column, width, colours);
    if (const auto accepted = MultipleEntryValue(text)) {
      value = *accepted;
      return;
    }
  }
}

void EnterSubmultipleValue(TextConsole& console, std::string& text, int row, int column, int width,
                           Colours colours, float& value) {
  for (;;) {
    EditOnce(console, text, row, column, width, colours);
    if (const auto accepted = SubmultipleEntryValue(text)) {
      value = *accepted;
      return;
    }
  }
}

}  // namespace keldrix
