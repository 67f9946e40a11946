// A shell header that includes the command line, which nothing may.
#pragma once

#include "cli/screen/solve.h"
#include "toolkit/window.h"
