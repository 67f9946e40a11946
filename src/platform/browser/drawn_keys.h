// What the screen's own text offers a finger: the keys a tap on a drawn
// choice presses, and the multiplier letters of the field being typed in.
//
// Both are read from the cells the program drew, never from a copy of its
// layouts: a choice is "[K]" followed by its words ("[1] AC Circuits",
// "[R]epeat"), "<F1>" inside a line of text, or a line saying "any key";
// a field's letters are those its prompt lists ("Resistance in Ω, kΩ, MΩ"
// offers k and M). A touch screen thereby gets every choice the program
// shows, however a screen is laid out.
#pragma once

#include <optional>
#include <string>

#include "platform/screen_state.h"

namespace keldrix {

// The PC key a tap on cell (row, column), both 1-based, presses: the "K" of
// a "[K]" choice anywhere on the choice's words, F1 on a line holding
// "<F1>", a space on a line saying "any key"; "" for any other cell.
std::string KeyOfTap(const ScreenState& screen, int row, int column);

// The multiplier letters (code page 437 codes, in the prompt's order) of
// the field the cursor stands in, "" for a field whose prompt lists none;
// nothing when the cursor is hidden, that is when no field is open. The
// prompt's micro sign stands for the letter u, which the field reads.
std::optional<std::string> FieldMultiplierLetters(const ScreenState& screen);

}  // namespace keldrix
