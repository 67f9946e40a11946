// Signals while the terminal platform holds the terminal.
//
// Handlers do almost nothing: the ones for ending (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT), suspending (SIGTSTP), continuing (SIGCONT) and resizing
// (SIGWINCH) note the request in an atomic flag and write a byte to a pipe,
// so that a wait in poll() wakes at once; the platform acts on the requests
// in its own time, at its next wait or key poll, and once the terminal is
// handed back it ends the process by that same signal (EndBySignal), so
// that a shell sees its command interrupted and stops a loop. A second
// ending signal while the first is still unanswered (a program that no
// longer waits) ends the process at once after the emergency restore. An
// ending signal or SIGTSTP that was ignored when the platform started
// stays ignored.
//
// The crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) get the
// emergency restore: a write-only hand-back that runs at most once
// (tcsetattr of the terminal modes found at the start, then the saved exit
// sequence), after which the signal is raised again with its default
// action. The same restore runs at exit() if the platform was never closed.
//
// This is the one place with process-wide state: a signal handler can
// reach nothing else.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>

namespace keldrix {

struct SignalRequests {
  int endSignal = 0;  // the first ending signal received, 0 for none
  bool suspend = false;
  bool resumed = false;
  bool resized = false;
};

// Installs the handlers (keeping the previous ones for RemoveSignalHandlers)
// and opens the wake-up pipe. Returns false when the pipe cannot be made.
bool InstallSignalHandlers();
// Puts the previous handlers back and closes the pipe.
void RemoveSignalHandlers();

// Readable whenever a request is waiting.
int SignalWakeDescriptor();
// True when any request is waiting (cheap: one atomic read each).
bool SignalsPending();
// Takes the waiting requests and empties the pipe.
SignalRequests TakeSignalRequests();

// Arms the emergency restore with the terminal modes to put back and the
// bytes that end the terminal's full-screen mode. Re-arming replaces both.
void ArmEmergencyRestore(const termios& modes, const std::string& exitSequence);
// Disarms it (after an orderly hand-back, or before a suspension).
void DisarmEmergencyRestore();
// Runs the emergency restore if armed, and disarms it. Async-signal-safe.
void EmergencyRestore();

// Holds the ending signals back from here on, so that a second one cannot
// cut the orderly hand-back short.
void HoldEndingSignals();
// Ends the process by `signal` with its default action: the action put
// back, the signal let through and raised, so that the parent learns how
// the program ended. A signal that was ignored when the handlers were
// installed stays ignored; the process then exits with status 128 + the
// signal's number instead.
[[noreturn]] void EndBySignal(int signal);

// Lets the default action of SIGTSTP stop the process, then puts the
// handler back once it continues.
void StopProcessForSuspension();

// Holds SIGTTOU back for its lifetime, so that putting the terminal's modes
// back cannot stop the process halfway. The shell may already have taken
// the terminal back when the program hands it over: under a parent in the
// same job (`bash -c 'keldrix; ...'`), Ctrl+Z stops the parent too, and the
// shell moves on as soon as it sees its job stopped. A process in the
// background that changes the terminal's modes is stopped by SIGTTOU,
// unless it blocks that signal; then the change simply goes through.
class TerminalStopsHeld {
 public:
  TerminalStopsHeld();
  ~TerminalStopsHeld();
  TerminalStopsHeld(const TerminalStopsHeld&) = delete;
  TerminalStopsHeld& operator=(const TerminalStopsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace keldrix
