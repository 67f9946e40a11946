// The command line of keldrix: `--help`, `--version`, and the commands
// `solve`, `convert` and `sweep`, which print the program's numbers
// without taking over the terminal.
#pragma once

#include <string>
#include <vector>

#include "cli/sweep_plot.h"

namespace keldrix::cli {

// What the command line needs to know of where it prints.
struct Surroundings {
  int terminalWidth = 80;  // standard output's columns, 80 when not a terminal
  ColourDepth colours = ColourDepth::None;
};

struct CommandOutcome {
  std::string out;  // for standard output
  std::string err;  // for standard error, one line per error
  int status = 0;   // 0 computed, 1 some step faulted, 2 bad usage or a refused value
};

inline constexpr int kAllComputed = 0, kSomeStepFaulted = 1, kBadUsage = 2;

// `arguments` are the words after the program's name (at least one).
CommandOutcome RunCommandLine(const std::vector<std::string>& arguments,
                              const Surroundings& surroundings);

// The chart's colours: none when standard output is not a terminal, when
// NO_COLOR is set (to anything but nothing) or the terminal type is unknown
// or dumb; 256 for a "256color" type or when COLORTERM is set; else 8.
ColourDepth ChartColours(bool terminal, const char* noColour, const char* term,
                         const char* colourTerm);

// Standard output's width and colours, from the terminal and the
// environment (NO_COLOR, TERM, COLORTERM).
Surroundings SurroundingsOfStandardOutput();

}  // namespace keldrix::cli
