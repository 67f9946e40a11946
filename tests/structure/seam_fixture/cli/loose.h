// A command-line file outside the three folders: refused, so that every
// file of the command line has its seam.
#pragma once

#include "analysis/phasor.h"
