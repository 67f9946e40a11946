// A chart header that reaches into the command line, which charts never
// see: refused.
#pragma once

#include "analysis/phasor.h"
#include "cli/front/options.h"
