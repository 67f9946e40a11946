// The real terminal: ncursesw display and keys, the wall clock, tones on
// the audio device (or the bell), asset files in the picture folder.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace keldrix {

// Takes over the terminal. Returns nullptr with a one-line `error` when
// standard input or output is not a terminal (or the terminal cannot be
// set up); the terminal is then untouched. Destroying the platform hands
// the terminal back exactly as it was found; so do the fatal signals.
//
// SIGINT, SIGTERM, SIGHUP and SIGQUIT are answered at the next wait or key
// poll, at once when the program is waiting: the terminal is handed back
// and the process ends by that signal, as its parent expects of an
// interrupted program (one ignored at the start, as under nohup, stays
// ignored). A terminal that goes away ends it the same way, by SIGHUP, or
// with status 129 when SIGHUP is ignored. A crash signal restores the
// terminal and then takes its default course.
// Ctrl+Z suspends cleanly; on continuing the whole screen is drawn again.
//
// Asset files are opened in `pictureFolder` ("" for the current directory).
std::unique_ptr<Platform> OpenTerminalPlatform(std::string& error,
                                               const std::string& pictureFolder = "");

}  // namespace keldrix
