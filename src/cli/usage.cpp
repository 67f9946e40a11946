// What `keldrix --help` prints: every way to start the program, the
// commands with their options, the figures they add, and the exit
// statuses.
#include "cli/usage.h"

#include "cli/option_table.h"

#ifndef KELDRIX_VERSION
// Used when the build defines no version. A definition given by the build must also be a quoted
// string literal, because VersionText joins it to its neighbours as one.
#define KELDRIX_VERSION "unknown"
#endif

namespace keldrix::cli {

// The command summary comes from ProgramUsage, while the explanations after it are fixed text.
// Limits and defaults such as 600 V, 61 points or 100000 points are typed out here by hand, so a
// change to the code that applies them has to be repeated in this text.
std::string UsageText() {
  // Everything up to the closing parenthesis and quote is printed exactly as it stands, line
  // breaks and indentation included. Quotes and parentheses may appear freely inside, but a
  // closing parenthesis directly followed by a double quote would end the text early.
  return ProgramUsage() + "\n" + R"(KIND is one of series-rl series-rc series-lc series-rlc
               parallel-rl parallel-rc parallel-lc parallel-rlc.
NAME is R (resistance), L (inductance), C (capacitance), V (source voltage)
or F (frequency), in any case; each the kind has is needed once.

Values are typed as in the program's fields, and refused where a field
would refuse them:
  R, F   at most 4 (R) or 5 (F) characters; k or K kilo, m or M mega
  L, C   at most 4 (L) or 5 (C) characters; p pico, n nano, u micro,
         m or M milli
  V      at most 4 characters, letters as for L and C; 600 V at most
A text that starts with "." and has no letter is read as millionths
(".47" is 0.47u).

solve    computes the circuit as its results screens do and prints the rows
         of the Input Values and Output Values windows as they show them;
         a quantity whose step faulted is left blank. For the RLC kinds it
         adds the quality factor and half-power bandwidth:
           series RLC    Q = sqrt(L/C) / R
           parallel RLC  Q = R * sqrt(C/L)
           both          BW = FR / Q   (FR the resonant frequency shown)
convert  the complex-number conversions: rect gives the impedance and angle
         of R + jX, polar the resistance and reactance of Z at ANGLE
         degrees (90 at most). Values as in the conversion fields (4 and 5
         characters, k or K kilo, m or M mega).
sweep    computes the circuit at N frequencies from F1 to F2 spaced evenly
         on a logarithmic scale (N from 2 to 100000, 61 when not given;
         F1 and F2 with k or M like F) and prints the reactances, impedance,
         total current, phase angle and power factor of each: an aligned
         table, or CSV, JSON, or a chart (--plot) of impedance and current
         with the resonant frequency and, for RLC, the half-power points
         marked. The chart is as wide as the terminal and samples one
         frequency per column; NO_COLOR turns its colours off.

--json, --csv give each quantity as a number (the full single-precision
value in ohms, henries, farads, volts, amperes, watts, hertz, percent or
degrees) beside the text the screen shows; a faulted quantity is null
(empty in CSV) with its fault named.

Exit status: 0 every quantity was computed; 1 some step faulted (the other
quantities are still printed); 2 bad usage or a refused value (nothing is
printed on standard output then).
)";
}

// The three adjacent literals are joined at compile time, so the fallback gives "keldrix unknown"
// and a line end.
std::string VersionText() {
  return "keldrix " KELDRIX_VERSION "\n";
}

}  // namespace keldrix::cli
