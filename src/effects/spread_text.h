// SpreadText: a title line whose halves grow outwards from a centre column,
// with a click (a 0.05-tick silence and a 0.05-tick tone) per step unless
// quiet is 1.
#pragma once

#include <string_view>

#include "toolkit/text_console.h"

namespace keldrix {

void SpreadText(TextConsole& console, int row, int column, Colours colours,
                std::string_view leftText, std::string_view rightText, int ticks, int frequency,
                int quiet);

}  // namespace keldrix
