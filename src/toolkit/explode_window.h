// ExplodeWindow: a framed box around an interior, optionally growing from
// its centre and with a wide drop shadow. Note the argument order: left,
// top, right, bottom of the interior; the frame lies one cell outside.
#pragma once

#include <string_view>

#include "toolkit/text_console.h"

namespace keldrix {

// mode bit 0: grow from the centre; mode > 1: shadow. page is accepted and
// ignored (there is one screen page).
void ExplodeWindow(TextConsole& console, int left, int top, int right, int bottom,
                   std::string_view title, int style, int mode, int foreground, int background,
                   int page);

}  // namespace keldrix
