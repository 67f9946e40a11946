// StartProgram: the program from its first moment to its exit.
//
// It hides the cursor, loads the five screen images and the two screen
// libraries from the platform's picture folder, installs the error recovery,
// detects the display and chooses the colours, clears the screen, plays
// the title sequence and runs the screens from the main menu until the
// user leaves. A missing asset file is left behind empty and simply draws
// black; nothing is reported.
#pragma once

#include <array>

#include "platform/platform.h"
#include "shell/program_state.h"

namespace keldrix {

// The seven picture files PrepareProgram reads, under the names it opens.
inline constexpr const char* kMainMenuImageFile = "SOLVE.BIN";
inline constexpr const char* kCircuitMenuImageFile = "KELDRIX.BIN";
inline constexpr const char* kComplexMenuImageFile = "COMPLEX.BIN";
inline constexpr const char* kComplexScreenImageFile = "COMPLEX2.BIN";
inline constexpr const char* kTitleImageFile = "KELDRI.BIN";
inline constexpr const char* kMainLibraryFile = "KELDRIX.PSL";
inline constexpr const char* kHelpLibraryFile = "ACHELP.PSL";
// The same, in the order they are opened.
inline constexpr std::array<const char*, 7> kPictureFileNames = {
    kMainMenuImageFile, kCircuitMenuImageFile, kComplexMenuImageFile, kComplexScreenImageFile,
    kTitleImageFile,    kMainLibraryFile,      kHelpLibraryFile};

// Runs the whole program on `platform`; returns the exit status (0) once
// the exit has been shown.
int StartProgram(Platform& platform);

// The start-up before the title sequence: the screen geometry, the hidden
// cursor, the seven pictures, the error recovery, the display kind and the
// colour scheme, and the cleared screen.
void PrepareProgram(ProgramState& state);

}  // namespace keldrix
