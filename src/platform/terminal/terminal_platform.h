// The real terminal: ncursesw display and keys, the wall clock, tones on
// the audio device (or the bell), asset files in the current directory.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace keldrix {

// Takes over the terminal. Returns nullptr with a one-line `error` when
// standard input or output is not a terminal (or the terminal cannot be
// set up); the terminal is then untouched. Destroying the platform hands
// the terminal back exactly as it was found; so do the fatal signals.
std::unique_ptr<Platform> OpenTerminalPlatform(std::string& error);

}  // namespace keldrix
