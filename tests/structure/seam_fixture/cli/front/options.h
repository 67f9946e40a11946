// A front-end header that reaches the screens' value entry: refused.
#pragma once

#include "engvalues/parse.h"
