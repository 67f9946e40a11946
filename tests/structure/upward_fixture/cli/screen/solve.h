// A header of the command line's --screen bridge that leans on the
// toolkit, as it may.
#pragma once

#include "toolkit/window.h"
