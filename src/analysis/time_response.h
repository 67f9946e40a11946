// What a circuit does when its source is switched on at t = 0: the
// currents and voltages over time, in closed form from the circuit's poles,
// and the figures engineers read off the curve (time constant, ζ, overshoot,
// rise and settling times, inrush current, stored energy).
//
// The source is either a DC step of V or the sinusoid v(t) = √2·V·sin(2πFt
// + φ) (V its RMS value), applied through the source resistance RS (0: an
// ideal source). The coil may have a series resistance and the capacitor an
// ESR. The circuit starts at rest unless a capacitor voltage and a coil
// current at t = 0 are given.
//
// Pure functions in double precision. The responses are evaluated from the
// matrix exponential of a one- or two-state model written so that nothing
// cancels near critical damping (ζ → 1), for very light damping and for
// time constants far apart: the exact curve to rounding, at any t.
#pragma once

#include <complex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/circuit_analysis.h"
#include "analysis/circuit_kind.h"

namespace keldrix::analysis {

enum class Drive { Step, Sine };

struct SwitchOn {
  Drive drive = Drive::Step;
  double voltage = 0;       // the step's height, or the sine's RMS value
  double frequency = 0;     // the sine's, in hertz
  double phaseDegrees = 0;  // φ of the sine at t = 0
};

// The state at t = 0, before the switch closes.
struct InitialState {
  double capacitorVoltage = 0;  // across the capacitance itself (not its ESR)
  double coilCurrent = 0;
};

struct TimeCircuit {
  Kind kind{};
  // R, L, C and the real parts' resistances (RS, DCR, ESR); its voltage
  // and frequency are not read: the source says what drives the circuit.
  Components parts;
  SwitchOn source;
  InitialState initial;
};

// The quantities over time. Series kinds: the current and each part's
// terminal voltage; parallel kinds: the source current and each branch's
// current. The source's terminal voltage where RS is above zero.
enum class TimeQuantity {
  Current,  // the current drawn from the source
  ResistorVoltage,
  InductorVoltage,   // across the coil's terminals (its resistance included)
  CapacitorVoltage,  // across the capacitor's terminals (its ESR included)
  ResistorCurrent,
  InductorCurrent,
  CapacitorCurrent,
  SourceVoltage,  // at the source's terminals, after RS
};

struct TimeQuantityInfo {
  TimeQuantity id;
  std::string_view key;     // "capacitorVoltage": the JSON member and CSV name
  std::string_view symbol;  // "VC"
  std::string_view unit;    // "V" or "A"
  std::string_view name;    // "capacitor voltage"
};
const TimeQuantityInfo& InfoOf(TimeQuantity id);
// By key or symbol, ignoring case.
std::optional<TimeQuantity> TimeQuantityOfName(std::string_view name);

// Why the circuit has no finite response, or nothing when it has one. One
// line that names what would make it finite: "a capacitor switched straight
// across an ideal source draws an impulse of current; give the source a
// resistance (RS=) or the capacitor an ESR". Values out of range are named
// as RefusalOf names them.
std::optional<std::string> TimeRefusalOf(const TimeCircuit& circuit);

enum class ResponseOrder { None, First, Second };

// The figures of the response. Times in seconds; nullopt where a figure
// does not exist for this curve (no overshoot, never settles, a sine).
struct TimeFigures {
  TimeQuantity of{};  // the quantity the step figures are read from
  ResponseOrder order = ResponseOrder::None;
  // First order: the time constant.
  std::optional<double> timeConstant;
  // Second order: the natural frequency (rad/s), ζ, the regime and the
  // damped frequency (rad/s, underdamped only).
  std::optional<double> naturalFrequency;
  std::optional<double> dampingRatio;
  std::optional<DampingRegime> regime;
  std::optional<double> dampedFrequency;
  // Step only, on the curve of `of`: the value it settles to, the value it
  // starts from (before the switch), the overshoot in percent of the change
  // and when it peaks, the 10–90% rise time, and when it last leaves the
  // band of ±band·|change| around the final value.
  std::optional<double> initialValue;
  std::optional<double> finalValue;
  std::optional<double> overshootPercent;
  std::optional<double> peakTime;
  std::optional<double> peakValue;  // the curve's value at peakTime
  std::optional<double> riseTime;
  // When the curve first reaches 10% and 90% of the change: riseTime is
  // their difference.
  std::optional<double> riseStart, riseEnd;
  std::optional<double> settlingTime;
  double band = 0.02;
  // The largest |current drawn from the source| (step: over all t ≥ 0;
  // sine: over the first `inrushSpan` seconds) and when it occurs.
  std::optional<double> peakInrushCurrent;
  std::optional<double> peakInrushTime;
  double inrushSpan = 0;
  // Step only: ½LI² + ½CV² once settled, in joules.
  std::optional<double> finalStoredEnergy;
};

// A circuit prepared for evaluation: build it once, then ask for values at
// any number of times. The circuit must pass TimeRefusalOf.
class TimeResponse {
 public:
  explicit TimeResponse(const TimeCircuit& circuit);

  // The quantities this circuit has, in report order.
  const std::vector<TimeQuantity>& Quantities() const { return quantities_; }
  // The value of quantity `q` at time t ≥ 0 (t = 0 is just after the
  // switch closes). `q` must be one of Quantities().
  double Value(TimeQuantity q, double t) const;
  // Every quantity of Quantities() at t, in that order, into out (which
  // holds at least that many): the same numbers as Value's, for the cost
  // of one.
  void Values(double t, std::span<double> out) const;
  // Its time derivative at t > 0.
  double Slope(TimeQuantity q, double t) const;

  // Step figures for quantity `of` (Principal() when not given); band as a
  // fraction (0.02 for 2%), above 0 and below 1.
  TimeFigures Figures(double band = 0.02) const;
  TimeFigures FiguresOf(TimeQuantity of, double band = 0.02) const;
  // The quantity the figures are read from by default: the capacitor
  // voltage of series kinds with a capacitor and of parallel RC, else the
  // coil current (the current of series RL).
  TimeQuantity Principal() const;

  // A span that shows the response: from 0 to about the time it settles
  // (step), or to several periods and time constants (sine).
  double DefaultEnd() const;

  // The model: x' = A x + B u, each quantity y = c·x + d·u + e·u'.
  struct Row {
    double c[2] = {0, 0};
    double d = 0;
    double e = 0;
  };

 private:
  void States(double t, double x[2]) const;
  double Source(double t) const;                                  // u(t) for t ≥ 0
  double SourceSlope(double t) const;                             // u'(t) for t > 0
  void SourceAndSlope(double t, double& u, double& slope) const;  // both, for Values
  const Row& RowOf(TimeQuantity q) const;

  TimeCircuit circuit_;
  int n_ = 0;             // states: 0, 1 or 2
  bool coupled_ = false;  // A has off-diagonal terms
  double a_[2][2] = {{0, 0}, {0, 0}};
  double b_[2] = {0, 0};
  double x0_[2] = {0, 0};
  int coilState_ = -1, capacitorState_ = -1;
  std::vector<TimeQuantity> quantities_;
  Row rows_[8];
  // Step: the state it settles to.
  double xFinal_[2] = {0, 0};
  // Sine: the terms that are the same at every t, worked out once.
  struct SineTerms {
    double phaseSin = 0, phaseCos = 0;  // of φ, exact at the quarter turns
    std::complex<double> drive;         // √2·V·e^{jφ}
    // Two poles apart: each state's share of B on the first and the second.
    std::complex<double> onFirst[2], onSecond[2];
  } sine_;
};

}  // namespace keldrix::analysis
