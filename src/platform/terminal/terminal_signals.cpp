/*
 * Handlers here do little: they set an atomic flag and write a byte to a non-blocking pipe, which
 * ends the platform's poll so that ordinary code can take the requests and act on them. Crash
 * signals, a repeated ending signal and process exit instead put the terminal back directly, from
 * modes and bytes copied beforehand into static storage. Installation comes first, arming follows
 * once the screen is up, and removal puts back the earlier handlers. All state is file-wide, so it
 * serves one terminal at a time.
 */
#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace keldrix {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kExitSequenceCapacity = 512;

// Zero means none; taking the requests leaves it set, so that a second ending signal is recognised
// until the handlers are installed anew.
std::atomic<int> endSignal{0};
std::atomic<bool> suspendRequested{false};
std::atomic<bool> resumeNoticed{false};
std::atomic<bool> resizeNoticed{false};
int wakePipe[2] = {-1, -1};

// The emergency restore's material, written before it is armed.
std::atomic<bool> restoreArmed{false};
termios restoreModes{};
char exitSequence[kExitSequenceCapacity];
std::size_t exitSequenceLength = 0;
bool exitHookRegistered = false;

struct SavedHandler {
  int signal;
  struct sigaction action;
};
std::vector<SavedHandler> savedHandlers;
// The ending signals found ignored at installation (nohup).
sigset_t ignoredOnEntry;

// Room for the crash handlers when the stack itself has overflowed.
alignas(16) char alternateStack[64 * 1024];

// Handlers set their flag before calling this, so a reader woken by the byte finds the request.
// errno is kept because the interrupted code may be about to read it.
void Wake() {
  const int savedErrno = errno;
  const char byte = 1;
  if (wakePipe[1] >= 0) {
    const ssize_t written = ::write(wakePipe[1], &byte, 1);  // a full pipe already wakes
    static_cast<void>(written);
  }
  errno = savedErrno;
}

void RaiseWithDefaultAction(int signal) {
  std::signal(signal, SIG_DFL);
  ::raise(signal);
}

void OnEndSignal(int signal) {
  int expected = 0;
  if (!endSignal.compare_exchange_strong(expected, signal)) {
    // Asked twice and not yet answered: the program is not waiting any
    // more, so hand the terminal back here and end.
    EmergencyRestore();
    // This signal is blocked while its handler runs, so the raise takes effect on return.
    RaiseWithDefaultAction(signal);
    return;
  }
  Wake();
}

void OnNoticeSignal(int signal) {
  if (signal == SIGTSTP) suspendRequested = true;
  if (signal == SIGCONT) resumeNoticed = true;
  if (signal == SIGWINCH) resizeNoticed = true;
  Wake();
}

void OnCrashSignal(int signal) {
  EmergencyRestore();
  RaiseWithDefaultAction(signal);
}

void Install(int signal, void (*handler)(int), int flags, bool unlessIgnored = false) {
  if (unlessIgnored) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
      // Not saved for removal either, since nothing was changed; EndBySignal consults this set
      // later.
      sigaddset(&ignoredOnEntry, signal);
      return;
    }
  }
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  SavedHandler saved{signal, {}};
  if (::sigaction(signal, &action, &saved.action) == 0) savedHandlers.push_back(saved);
}

void UseAlternateStack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t mine{};
  mine.ss_sp = alternateStack;
  mine.ss_size = sizeof alternateStack;
  ::sigaltstack(&mine, nullptr);
}

}  // namespace

bool InstallSignalHandlers() {
  if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
    return false;
  }
  // Cleared before any handler goes in, or a signal arriving early would be wiped out.
  endSignal = 0;
  suspendRequested = resumeNoticed = resizeNoticed = false;
  UseAlternateStack();
  sigemptyset(&ignoredOnEntry);
  // An ending signal or SIGTSTP ignored on entry (nohup, a background job
  // of a shell without job control) stays ignored.
  for (int signal : kEndSignals) Install(signal, OnEndSignal, SA_RESTART, true);
  Install(SIGTSTP, OnNoticeSignal, SA_RESTART, true);
  for (int signal : {SIGCONT, SIGWINCH}) Install(signal, OnNoticeSignal, SA_RESTART);
  // SA_NODEFER leaves the signal unblocked in its handler, so the raise there acts at once.
  for (int signal : kCrashSignals) Install(signal, OnCrashSignal, SA_ONSTACK | SA_NODEFER);
  if (!exitHookRegistered) {
    std::atexit([] { EmergencyRestore(); });
    exitHookRegistered = true;
  }
  return true;
}

void RemoveSignalHandlers() {
  // The old handlers return before the pipe closes, so none of ours can write to a closed
  // descriptor.
  for (auto it = savedHandlers.rbegin(); it != savedHandlers.rend(); ++it) {
    ::sigaction(it->signal, &it->action, nullptr);
  }
  savedHandlers.clear();
  for (int& fd : wakePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

int SignalWakeDescriptor() {
  return wakePipe[0];
}

bool SignalsPending() {
  return endSignal.load() != 0 || suspendRequested.load() || resumeNoticed.load() ||
         resizeNoticed.load();
}

SignalRequests TakeSignalRequests() {
  char buffer[64];
  // Emptied before the flags are read: a signal landing in between leaves its byte behind and
  // wakes the next poll, instead of leaving a flag with no byte.
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
  SignalRequests requests;
  requests.endSignal = endSignal.load();
  requests.suspend = suspendRequested.exchange(false);
  requests.resumed = resumeNoticed.exchange(false);
  requests.resized = resizeNoticed.exchange(false);
  return requests;
}

void ArmEmergencyRestore(const termios& modes, const std::string& sequence) {
  // Disarmed while the copy changes, so a handler interrupting it cannot send a half-written
  // sequence. A 600-byte sequence would be cut to 512.
  restoreArmed = false;
  restoreModes = modes;
  exitSequenceLength = std::min(sequence.size(), kExitSequenceCapacity);
  std::memcpy(exitSequence, sequence.data(), exitSequenceLength);
  restoreArmed = true;
}

void DisarmEmergencyRestore() {
  restoreArmed = false;
}

void EmergencyRestore() {
  // The exchange lets one arming restore once, so the exit hook does nothing after a handler has
  // done it.
  if (!restoreArmed.exchange(false)) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &restoreModes);
  std::size_t written = 0;
  while (written < exitSequenceLength) {
    const ssize_t n = ::write(STDOUT_FILENO, exitSequence + written, exitSequenceLength - written);
    if (n <= 0) break;
    // A short write continues where it stopped: if 25 of 40 bytes go out, the next call sends 15
    // from offset 25.
    written += static_cast<std::size_t>(n);
  }
}

// Called before the terminal is handed back, which a second ending signal would otherwise cut
// short through OnEndSignal.
void HoldEndingSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : kEndSignals) sigaddset(&ending, signal);
  ::pthread_sigmask(SIG_BLOCK, &ending, nullptr);
}

void EndBySignal(int signal) {
  if (!sigismember(&ignoredOnEntry, signal)) {
    // Death by a signal skips the flushing that exit does.
    std::fflush(nullptr);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    // HoldEndingSignals may have blocked it, and a blocked signal would only stay pending.
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
    ::raise(signal);  // ends the process here
  }
  std::exit(128 + signal);
}

// The default action is needed for the stop, as our own handler would merely note another request.
void StopProcessForSuspension() {
  struct sigaction previous {};
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(SIGTSTP, &byDefault, &previous);
  ::raise(SIGTSTP);  // stops here until SIGCONT
  ::sigaction(SIGTSTP, &previous, nullptr);
}

TerminalStopsHeld::TerminalStopsHeld() {
  sigset_t stops;
  sigemptyset(&stops);
  // With SIGTTOU blocked, a background process can still set the terminal's modes without being
  // stopped.
  sigaddset(&stops, SIGTTOU);
  ::pthread_sigmask(SIG_BLOCK, &stops, &previous_);
}

TerminalStopsHeld::~TerminalStopsHeld() {
  ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace keldrix
