// A command-line header that leans on the toolkit, as it may.
#pragma once

#include "toolkit/window.h"
