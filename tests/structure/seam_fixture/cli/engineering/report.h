// An engineering-command header that leans on the screens' circuits:
// refused; its chart and analysis includes are allowed.
#pragma once

#include "analysis/phasor.h"
#include "chart/axis.h"
#include "circuits/types.h"
