// How many colours a terminal shows: none (monochrome), the eight base
// colours (bright ones only in bold), or all sixteen. The full-screen
// display and the command line's charts choose their colours by it.
#pragma once

namespace keldrix {

enum class ColourDepth { Monochrome, Eight, Sixteen };

}  // namespace keldrix
