// The keldrix command: with arguments the command line, which prints and
// never takes the terminal over; with none it becomes the full-screen
// program, keldrix-screen, by exec in the same process.
//
// The two are separate binaries so that the command line can be linked
// wholly statically: it then starts without the dynamic loader, the C
// library's relocations or anything of the terminal. The full-screen
// program stays dynamic, because it loads the audio library at its first
// tone and, in a locale whose character set is not UTF-8, the C library's
// character-set modules; a static C library can do neither safely.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/front/command_line.h"
#include "platform/picture_folder.h"

#ifndef KELDRIX_SCREEN_FROM_BINARY
#define KELDRIX_SCREEN_FROM_BINARY "../libexec/keldrix-screen"
#endif

namespace {

constexpr int kScreenMissingStatus = 1;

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

void WriteError(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

// The full-screen program lies beside this binary in a build, and in
// libexec/ beside bin/ when installed. It takes this process over with the
// same name, environment, folder and descriptors, so that whoever started
// keldrix (a shell, tmux, a signal) deals with the same process.
int BecomeTheFullScreenProgram(char* name) {
  // Without /proc, the name it was started by, where that names a path.
  std::string self = keldrix::ExecutablePath();
  if (self.empty() && std::strchr(name, '/') != nullptr) self = name;
  const std::size_t slash = self.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : self.substr(0, slash);
  char* const arguments[] = {name, nullptr};
  std::string tried;
  for (const std::string& candidate :
       {folder + "/keldrix-screen", folder + "/" KELDRIX_SCREEN_FROM_BINARY}) {
    execv(candidate.c_str(), arguments);
    const int failure = errno;
    tried += "\n  " + candidate + ": " + std::strerror(failure);
  }
  WriteError("keldrix: the full-screen program could not be started:" + tried + "\n");
  return kScreenMissingStatus;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return RunCommandLine(argc, argv);
  return BecomeTheFullScreenProgram(argc > 0 ? argv[0] : const_cast<char*>("keldrix"));
}
