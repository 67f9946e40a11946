// The keldrix command: with no arguments the program on the real
// terminal; with arguments the command line, which prints and never takes
// the terminal over.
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
#include <new>
#include <string>
#include <vector>

#include "cli/front/command_line.h"
#include "platform/picture_folder.h"
#include "platform/terminal/terminal_platform.h"
#include "shell/start_program.h"

namespace {

constexpr int kNotATerminalStatus = 2;
constexpr int kFatalErrorStatus = 1;

int FatalError(std::unique_ptr<keldrix::Platform>& platform, const char* what) {
  platform.reset();
  std::fprintf(stderr, "keldrix: fatal error: %s\n", what);
  return kFatalErrorStatus;
}

// The command line's words: its report written to standard output as it
// is made, its refusals to standard error, its status returned.
int RunCommandLine(int argc, char** argv) {
  try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    keldrix::cli::DescriptorSink out(STDOUT_FILENO), err(STDERR_FILENO);
    return keldrix::cli::RunCommandLine(arguments, keldrix::cli::SurroundingsOfStandardOutput(),
                                        out, err);
  } catch (const std::bad_alloc&) {
    // Not even the words could be copied.
    constexpr char kMessage[] = "keldrix: out of memory\n";
    [[maybe_unused]] const ssize_t wrote = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    return keldrix::cli::kOutOfMemory;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return RunCommandLine(argc, argv);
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
