// Shows a picture in a terminal: UTF-8 glyphs with ANSI colour escapes.
#pragma once

#include <string>

#include "asset_picture.h"

namespace keldrix {

// One line of output a row, each cell in its colours (blinking cells with
// the blink escape); the colours are reset at every line end. With `plain`
// only the glyphs are written.
std::string AnsiOfPicture(const Picture& picture, bool plain);

}  // namespace keldrix
