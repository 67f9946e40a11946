// The web page: the Platform contract on top of the page's own script
// (web/keldrix-page.js), for the program compiled to WebAssembly.
//
// The screen is painted on the page's canvas, keys come from the page's
// keyboard events (and its row of touch keys), the clock is the browser's,
// tones are square waves on the page's audio clock, and the pictures are
// files the page fetched next to itself before the program started.
//
// Every wait hands control back to the browser until its deadline or a
// key (the program's stack is set aside meanwhile), so a page waiting in a
// menu costs nothing between its clock's once-a-second updates.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace keldrix {

// The page's platform. Only one exists at a time: the page's key events
// are delivered to the one most recently opened.
std::unique_ptr<Platform> OpenBrowserPlatform();

// Tells the page that the program has ended, so that it shows how to start
// again.
void ShowProgramEnded(int status);

}  // namespace keldrix
