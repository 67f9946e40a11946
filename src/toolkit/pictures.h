// The seven pictures the program loads at start-up and keeps to the end.
#pragma once

#include "toolkit/screen_image.h"
#include "toolkit/screen_library.h"

namespace keldrix {

struct Pictures {
  ScreenImage mainMenuImage;       // SOLVE.BIN
  ScreenImage circuitMenuImage;    // KELDRIX.BIN
  ScreenImage complexMenuImage;    // COMPLEX.BIN
  ScreenImage complexScreenImage;  // COMPLEX2.BIN
  ScreenImage titleImage;          // KELDRI.BIN
  ScreenLibrary mainLibrary;       // KELDRIX.PSL
  ScreenLibrary helpLibrary;       // ACHELP.PSL
};

}  // namespace keldrix
