// A shell header that includes the command line, which nothing may.
#pragma once

#include "cli/solve.h"
#include "toolkit/window.h"
