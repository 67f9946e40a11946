// EditField: the single-line field editor behind every typed value.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/text_console.h"

namespace keldrix {

// Edits `text` in a field of `width` cells at `row`. With an empty prompt
// the field starts at `column` and its markers stand at column - 1 and
// after the last position. Column 0 centres prompt and field (stored back);
// a negative width takes `text` as the initial content (width stored back
// positive). Returns only when Enter is pressed; `text` then holds what was
// typed.
void EditField(TextConsole& console, int row, int& column, int& width, Colours colours,
               std::string_view prompt, std::string& text);

}  // namespace keldrix
