// What `keldrix --help` prints: every way to start the program, the
// commands with their options, the figures they add, and the exit
// statuses.
#include "cli/front/usage.h"

#include "cli/front/option_table.h"

#ifndef KELDRIX_VERSION
// Builds the help and version texts as strings and leaves the printing to the caller. UsageText
// puts fixed prose after whatever ProgramUsage() returns. The value here applies when the build
// sets no KELDRIX_VERSION; since VersionText places the macro between two string literals, a build
// that sets it must supply a quoted literal.
#define KELDRIX_VERSION "unknown"
#endif

namespace keldrix::cli {

// The raw literal comes out as typed, indentation and line breaks included. Its kinds are listed
// by hand, so a change to kKinds in circuit_arguments.cpp needs the same change here.
std::string UsageText() {
  return ProgramUsage() + "\n" + R"(KIND is one of series-rl series-rc series-lc series-rlc
               parallel-rl parallel-rc parallel-lc parallel-rlc.
NAME is R (resistance), L (inductance), C (capacitance), V (source voltage,
RMS) or F (frequency), in any case; each the kind has is needed once.

By default solve, sweep and convert compute in double precision with complex
phasors: the phase angle is + where the circuit is inductive (the current
lags) and - where it is capacitive; powers are W, var (signed) and VA; the
power factor says leading or lagging; the RLC kinds add Q, the damping
ratio and the half-power frequencies. Text has 4 significant digits with SI
prefixes (--digits N, 1 to 15); --json and --csv give base units as the
shortest text that reads back to the same double, a quantity the kind does
not have absent, one with no number null (empty in CSV) with its fault.

Values are a number (1.5, .47, 2.2e-6), an optional prefix (p n u µ m k M G,
meg for mega; case counts: m milli, M mega), or a prefix letter for the
point (4k7, 4u7; for R also 2R2, R47), then an optional unit (ohm or Ω, H,
F, V, Hz; any case): R=4k7 L=10mH C=100n V=230 F=1kHz. Anything else is
refused. L, C and F must be above zero, R and V at least zero.

--screen computes as the full-screen program's results and conversion
screens do (single precision, the fields' letters, widths and limits) and
prints their rows.

Exit status: 0 every quantity was computed; 1 some quantity has a fault
instead of a number (the others are still printed); 2 bad usage or a
refused value (nothing on standard output then); 3 the output could not be
written; 4 out of memory.
)";
}

// The compiler joins the three literals into one, so the fallback gives "keldrix unknown" and a
// line break.
std::string VersionText() {
  return "keldrix " KELDRIX_VERSION "\n";
}

}  // namespace keldrix::cli
