// The full-screen program on the real terminal, which `keldrix` with no
// arguments becomes (keldrix_main.cpp). It takes no arguments: the
// command line is keldrix's own.
//
// The terminal platform takes the terminal over and hands it back exactly
// as it found it when it is destroyed, so every way out below destroys it
// before anything is printed: a message written while the terminal is
// still taken over would be lost or garble the screen.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "platform/picture_folder.h"
#include "platform/terminal/terminal_platform.h"
#include "shell/start_program.h"

namespace {

constexpr int kNotATerminalStatus = 2;
constexpr int kFatalErrorStatus = 1;
constexpr int kUsageStatus = 2;

int FatalError(std::unique_ptr<keldrix::Platform>& platform, const char* what) {
  platform.reset();
  std::fprintf(stderr, "keldrix: fatal error: %s\n", what);
  return kFatalErrorStatus;
}

}  // namespace

int main(int argc, char** /*argv*/) {
  if (argc > 1) {
    std::fprintf(stderr, "keldrix-screen: takes no arguments (the command line is keldrix's)\n");
    return kUsageStatus;
  }
  // The pictures are found once, here: the platform opens them by name in
  // this folder from then on.
  const std::string pictureFolder = keldrix::FindPictureFolder(
      {std::getenv("KELDRIX_DATA"), ".", keldrix::ExecutablePath()}, keldrix::kPictureFileNames);
  std::string error;
  std::unique_ptr<keldrix::Platform> platform = keldrix::OpenTerminalPlatform(error, pictureFolder);
  if (!platform) {
    std::fprintf(stderr, "%s\n", error.c_str());  // the line names the program
    return kNotATerminalStatus;
  }
  int status = 0;
  try {
    status = keldrix::StartProgram(*platform);
  } catch (const std::exception& failure) {
    // A fault before the error recovery was installed, or a failure of
    // the machine itself.
    return FatalError(platform, failure.what());
  } catch (...) {
    return FatalError(platform, "unknown exception");
  }
  platform.reset();
  return status;
}
