// The texts of a menu window: where each stands, all in red on cyan.
#pragma once

#include <span>
#include <string_view>

#include "shell/program_state.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"

namespace keldrix {

inline constexpr TextAttr kMenuTextAttr = TextAttrOf(PcColour::Red, PcColour::Cyan);
// The frame of both menu windows and of their dividers.
inline constexpr int kMenuFrame = WindowFrame::DoubleHorizontals;

struct MenuText {
  int row;
  int column;
  std::string_view text;
};

// Writes each text straight into the screen, each one a step of its own.
inline void WriteMenuTexts(ProgramState& state, std::span<const MenuText> texts) {
  for (const MenuText& line : texts) {
    state.RunStep(
        [&] { FastPrint(state.console, line.text, line.row, line.column, kMenuTextAttr); });
  }
}

}  // namespace keldrix
