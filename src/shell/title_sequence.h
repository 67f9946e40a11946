// ShowTitleSequence: the title picture, the framed title box and the six
// title lines spreading out from the centre, played once at start-up.
#pragma once

#include <array>
#include <string_view>

#include "shell/program_state.h"

namespace keldrix {

struct TitleLine {
  int row;
  std::string_view text;  // an even length, split in two equal halves
};

// Rows 10 to 14 stand inside the title box (at most 28 characters, 14 a
// half); row 22 stands on the picture below it.
inline constexpr std::array<TitleLine, 6> kTitleLines = {{
    {10, "KELDRIX  AC SOLVER"},
    {11, "Series or Parallel"},
    {12, "RL, RC, LC and RLC"},
    {13, "Rectangular <> Polar"},
    {14, "Version 1.00"},
    {22, " Impedance  Current  Power  Phase "},
}};

void ShowTitleSequence(ProgramState& state);

}  // namespace keldrix
