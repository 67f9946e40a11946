// The keldrix web page's program: the whole program on the browser
// platform, then the page's closing screen.
//
// A fault that escapes the program's own recovery ends the run like the
// program's exit, with the page showing how to start again; the message
// goes to the browser's console.
#include <cstdio>
#include <exception>

#include "platform/browser/browser_platform.h"
#include "shell/start_program.h"

int main() {
  constexpr int kFatalErrorStatus = 1;
  int status = 0;
  {
    std::unique_ptr<keldrix::Platform> platform = keldrix::OpenBrowserPlatform();
    try {
      status = keldrix::StartProgram(*platform);
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "keldrix: fatal error: %s\n", failure.what());
      status = kFatalErrorStatus;
    } catch (...) {
      std::fprintf(stderr, "keldrix: fatal error: unknown exception\n");
      status = kFatalErrorStatus;
    }
  }
  keldrix::ShowProgramEnded(status);
  return status;
}
