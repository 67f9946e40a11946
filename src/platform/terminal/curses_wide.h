// The curses library with its wide-character interface: the one way this
// room includes it (only src/platform/terminal includes curses at all).
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
