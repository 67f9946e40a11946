// The program's one run-time fault, and the step helper that recovers from it.
//
// A fault (arithmetic overflow, division by zero, the square root of a
// negative number, an illegal screen argument) is thrown where it happens
// as a Fault. Nothing catches it but StepRunner::Run: the program runs each
// step of a screen through it, and once the shell has installed its
// recovery (the error line on row 25 for a second), a faulting step is
// abandoned and the caller simply goes on with the next one. Before the
// recovery is installed a fault propagates, as start-up faults must.
//
// What makes one step is fixed by the screens, not by this helper: a call
// of the toolkit, an entry routine, a formatter or an effect is one step as
// a whole, and each quantity a computation works out is a step of its own,
// so a fault loses that call or that quantity and nothing more.
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace keldrix {

enum class FaultKind { DivisionByZero, Overflow, NegativeRoot, IllegalArgument };

class Fault : public std::exception {
 public:
  explicit Fault(FaultKind kind) : kind_(kind) {}
  FaultKind kind() const { return kind_; }
  const char* what() const noexcept override;

 private:
  FaultKind kind_;
};

class StepRunner {
 public:
  using Recovery = std::function<void(const Fault&)>;

  // From now on a fault inside Run calls `recovery`, and Run returns.
  void InstallRecovery(Recovery recovery) { recovery_ = std::move(recovery); }
  bool RecoveryInstalled() const { return static_cast<bool>(recovery_); }

  // Runs one step. Returns true when it completed, false when it faulted
  // and the recovery ran. Without a recovery the fault propagates.
  template <typename Step>
  bool Run(Step&& step) {
    try {
      std::forward<Step>(step)();
      return true;
    } catch (const Fault& fault) {
      if (!recovery_) throw;
      recovery_(fault);
      return false;
    }
  }

 private:
  Recovery recovery_;
};

}  // namespace keldrix
