#include "shell/start_program.h"

#include <memory>

#include "effects/video_segment.h"
#include "shell/next_screen.h"
#include "shell/recover_from_error.h"
#include "shell/screen_loop.h"
#include "shell/title_sequence.h"
#include "toolkit/screen_image.h"
#include "toolkit/screen_library.h"

namespace keldrix {

void PrepareProgram(ProgramState& state) {
  TextConsole& console = state.console;
  Pictures& pictures = state.pictures;

  const ScreenState& screen = console.screen();
  console.SetCursorShape(false, {screen.cursorFirstLine, screen.cursorLastLine});

  // Every file is read once, here; later screens paint from memory.
  Platform& platform = console.platform();
  LoadScreenImage(platform, kMainMenuImageFile, pictures.mainMenuImage);
  LoadScreenImage(platform, kCircuitMenuImageFile, pictures.circuitMenuImage);
  LoadScreenImage(platform, kComplexMenuImageFile, pictures.complexMenuImage);
  LoadScreenImage(platform, kComplexScreenImageFile, pictures.complexScreenImage);
  LoadScreenImage(platform, kTitleImageFile, pictures.titleImage);
  LoadScreenLibrary(platform, LibraryBaseName(kMainLibraryFile), pictures.mainLibrary);
  LoadScreenLibrary(platform, LibraryBaseName(kHelpLibraryFile), pictures.helpLibrary);

  // Faults before this point end the program; from here on each one shows
  // the error line and the program goes on.
  InstallRecoverFromError(state);

  // The display kind decides the colour scheme.
  VideoSegment segment = VideoSegment::Colour;
  state.steps.Run([&] { segment = DetectVideoSegment(console); });
  state.scheme = ChooseColourScheme(segment == VideoSegment::Monochrome);
  state.steps.Run([&] { console.ClearScreen(); });
}

int StartProgram(Platform& platform) {
  // The pictures are some forty kilobytes: the state lives on the heap.
  auto state = std::make_unique<ProgramState>(platform);
  PrepareProgram(*state);
  ShowTitleSequence(*state);
  return RunScreenLoop(*state, ToMainMenu(MenuEntry::FromStart));
}

}  // namespace keldrix
