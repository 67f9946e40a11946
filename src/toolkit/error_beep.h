// ErrorBeep: the field editor's refusal sound (1000, 1500, 600 Hz, a tick each).
#pragma once

#include "toolkit/text_console.h"

namespace keldrix {

void ErrorBeep(TextConsole& console);

}  // namespace keldrix
