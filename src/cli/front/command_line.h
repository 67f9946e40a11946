// The command line of keldrix: `--help`, `--version`, and the commands of
// the option table (option_table.h), which print without taking over the
// terminal.
#pragma once

#include <string>
#include <vector>

#include "cli/front/option_table.h"
#include "cli/front/output_sink.h"
#include "cli/front/surroundings.h"

namespace keldrix::cli {

// The exit statuses of the command line.
inline constexpr int kAllComputed = 0;      // every quantity has a value
inline constexpr int kSomeStepFaulted = 1;  // some quantity has a fault instead
inline constexpr int kBadUsage = 2;         // bad usage or a refused value: nothing is written
inline constexpr int kWriteFailed = 3;      // the output could not be written
inline constexpr int kOutOfMemory = 4;      // the machine ran out of memory

// Runs the words after the program's name (at least one): the report goes
// to `out` as it is made, refusals and failures to `err` as one line each.
// Returns the exit status. Never throws: a failed write and a failed
// allocation become their statuses. A refusal (status 2) is also put in
// `refusal` as data when one is given.
int RunCommandLine(const std::vector<std::string>& arguments, const Surroundings& surroundings,
                   OutputSink& out, OutputSink& err, Refusal* refusal = nullptr);

// The same, collected in memory (for tests).
struct CommandOutcome {
  std::string out;  // for standard output
  std::string err;  // for standard error, one line per error
  int status = 0;
  Refusal refusal;  // its reason empty unless the words were refused
};
CommandOutcome RunCommandLine(const std::vector<std::string>& arguments,
                              const Surroundings& surroundings);

// The chart's colours: none when standard output is not a terminal, when
// NO_COLOR is set (to anything but nothing) or the terminal type is unknown
// or dumb; 256 for a "256color" type or when COLORTERM is set; else 8.
ColourDepth ChartColours(bool terminal, const char* noColour, const char* term,
                         const char* colourTerm);

// The chart's width: COLUMNS when it is a number from 1 up, else the
// terminal's width when there is one, else 80.
int ChartWidth(const char* columns, int terminalColumns);

// Standard output's width and colours, from the terminal and the
// environment (COLUMNS, NO_COLOR, TERM, COLORTERM).
Surroundings SurroundingsOfStandardOutput();

}  // namespace keldrix::cli
