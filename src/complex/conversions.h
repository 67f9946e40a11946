// The two conversions between rectangular and polar form.
#pragma once

#include "toolkit/screen_context.h"

namespace keldrix {

// First: the whole screen is drawn. Repeat: editing starts again at the
// first input field with the screen as it is.
enum class ConversionEntry { First, Repeat };

// Each returns with its result on the screen; the shell then records the
// activity and shows the navigation prompt.
void ConvertRectangularToPolar(ScreenContext& context, ConversionEntry entry);
void ConvertPolarToRectangular(ScreenContext& context, ConversionEntry entry);

}  // namespace keldrix
