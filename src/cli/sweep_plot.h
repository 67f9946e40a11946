// `keldrix sweep --plot`: impedance and total current against frequency,
// drawn with characters in the terminal.
//
// Both quantities and the frequency are on logarithmic scales: impedance
// on the left axis, current on the right, decades ticked and labelled with
// engineering units. The resonant frequency, and for the RLC kinds the two
// half-power points, stand as dotted vertical lines with their values in
// the legend. Every series keeps its own glyph (`*` impedance, `+`
// current), so the chart reads the same without colour; colour, when the
// terminal has it, only adds to that.
#pragma once

#include <string>

#include "cli/sweep.h"

namespace keldrix::cli {

enum class ColourDepth { None, Eight, Many };

// The chart `width` columns wide (at least 40), one computation per plot
// column. Lines end in "\n"; colours are ANSI SGR sequences. `faulted`
// tells whether some step faulted at some sampled frequency.
std::string SweepPlot(const SweepRequest& request, int width, ColourDepth colours, bool& faulted);

}  // namespace keldrix::cli
