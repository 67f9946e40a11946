// The --screen bridge, the one part of the command line that may see
// circuits, complex and engvalues.
#pragma once

#include "circuits/types.h"
#include "cli/front/options.h"
#include "complex/polar.h"
#include "engvalues/parse.h"
