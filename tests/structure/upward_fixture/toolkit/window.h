// A toolkit header that reaches up into the shell and into the terminal's
// curses library: both includes must be refused.
#pragma once

#include <curses.h>

#include "shell/menu.h"
