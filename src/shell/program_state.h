// The program's state for the whole run, owned by the shell.
//
// Start-up fills it once (the pictures, the colour scheme and the error
// recovery) and nothing changes those afterwards.
// The menus keep their clock here, a circuit run its inputs and results,
// and every finished calculation records what the navigation prompt's
// Repeat and Last menu refer to. The screens below the shell see only the
// ScreenContext part of it.
#pragma once

#include <cstdint>

#include "circuits/circuit_types.h"
#include "effects/menu_clock.h"
#include "platform/platform.h"
#include "toolkit/colour_scheme.h"
#include "toolkit/fault.h"
#include "toolkit/pictures.h"
#include "toolkit/screen_context.h"
#include "toolkit/text_console.h"

namespace keldrix {

// What the last finished calculation was (lastActivity) ...
inline constexpr float kActivityRectangularToPolar = 12;
inline constexpr float kActivityPolarToRectangular = 13;
// ... a circuit run records 14 + its menu key: 15 (series RL) to 22.
inline constexpr float kActivityBeforeFirstCircuit = 14;
// ... and which menu it was started from (lastMenu).
inline constexpr float kMenuComplexNumbers = 4;
inline constexpr float kMenuCircuits = 5;

struct ProgramState {
  explicit ProgramState(Platform& platform) : console(platform) {}
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  TextConsole console;
  StepRunner steps;
  Pictures pictures;
  ColourScheme scheme = ChooseColourScheme(false);
  // The screen's geometry, fixed: the console is always 80 x 25.
  static constexpr std::int16_t screenRows = kScreenRowCount;
  static constexpr std::int16_t screenCells = kScreenColumnCount * screenRows;

  // Single-precision like every value of the program; only the codes above
  // occur once a calculation has finished.
  float lastActivity = 0;
  float lastMenu = 0;

  MenuClock clock{scheme};
  CircuitInputs circuitInputs;
  CircuitResults circuitResults;

  ScreenContext context{console, steps, pictures, scheme};
};

}  // namespace keldrix
