// The panels beside circuit data entry (rows 2-9, columns 42-78): input
// examples while values are typed, then the formulae of the arrangement.
#pragma once

#include "toolkit/colour_scheme.h"
#include "toolkit/text_console.h"

namespace keldrix {

void DrawHelpPanel(TextConsole& console, const ColourScheme& scheme);
void DrawSeriesFormulae(TextConsole& console, const ColourScheme& scheme);
void DrawParallelFormulae(TextConsole& console, const ColourScheme& scheme);

}  // namespace keldrix
