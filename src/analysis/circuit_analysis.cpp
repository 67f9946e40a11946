// The eight kinds solved with complex phasors. A series circuit adds its
// impedances, a parallel one its admittances; everything else follows from
// the source phasor V∠0°.
#include "analysis/circuit_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/measured_resonance.h"
#include "analysis/phasor_math.h"

namespace keldrix::analysis {
namespace {

using Complex = std::complex<double>;
// The phasor routines turn a reactance into an impedance with this j: multiplying by +j turns a
// phasor a quarter turn ahead, by -j a quarter turn behind.
constexpr Complex kJ{0, 1};
constexpr double kDegreesPerRadian = 180 / 3.141592653589793238462643383279;

// The squared magnitude, with no square root taken. The loss in a branch is |I|²·R, so a root
// would only be squared again.
double Norm(Complex z) {
  return z.real() * z.real() + z.imag() * z.imag();
}

// NaN and both infinities are refused whatever the floor. With a floor of 0, the value 0 passes
// when floorIncluded is true and is refused when it is false.
bool FiniteAndAbove(double value, double floor, bool floorIncluded) {
  return std::isfinite(value) && (floorIncluded ? value >= floor : value > floor);
}

// Builds one analysis step by step.
class Solver {
 public:
  // Holds references, so the analysis and the phasor array must outlive the solver. A null working
  // pointer means the intermediate values are not wanted.
  explicit Solver(CircuitAnalysis& analysis, std::array<Complex, kQuantityCount>& phasors,
                  WorkingValues* working)
      : a_(analysis), phasors_(phasors), working_(working) {}

  // Writes nothing where applies is false, so the solving templates can set every quantity without
  // asking whether the kind has it. That makes applies a precondition: it has to be filled in
  // before solving starts. An infinite or NaN value is still stored, but marked Unbounded.
  void Set(QuantityId id, double value) {
    Quantity& q = a_[id];
    if (!q.applies) return;
    q.value = value;
    q.fault = std::isfinite(value) ? Fault::None : Fault::Unbounded;
  }
  // The phasor is stored even where the quantity does not apply or its magnitude overflows;
  // CircuitAnalysis::Phasor checks the quantity before handing it out.
  void SetPhasor(QuantityId id, Complex phasor) {
    phasors_[static_cast<std::size_t>(id)] = phasor;
    Set(id, Magnitude(phasor));
  }
  // Only the fault changes and the stored value stays as it was, so a reader has to look at the
  // fault first. A later Set on the same quantity replaces the fault.
  void Fail(QuantityId id, Fault fault) {
    Quantity& q = a_[id];
    if (q.applies) q.fault = fault;
  }
  template <typename... Ids>
  void FailAll(Fault fault, Ids... ids) {
    (Fail(ids, fault), ...);
  }

  void SetRegime(DampingRegime regime) { a_.regime = regime; }
  void Keep(Working w, Complex value) {
    if (working_) working_->values[static_cast<std::size_t>(w)] = value;
  }

  // The angle, the power factor and its sense of an impedance R + jX.
  void SetAngle(Complex impedance) {
    // Needs a nonzero impedance: at zero the power factor would be 0/0 and the angle would have no
    // meaning. The callers deal with that case before they get here, which leaves the sense at its
    // initial value.
    a_.impedance = impedance;
    Set(QuantityId::Impedance, Magnitude(impedance));
    Set(QuantityId::ImpedanceReal, impedance.real());
    Set(QuantityId::ImpedanceImaginary, impedance.imag());
    Set(QuantityId::PhaseAngle, Angle(impedance) * kDegreesPerRadian);
    Set(QuantityId::PowerFactor, impedance.real() / Magnitude(impedance));
    // The sign of the reactance decides: a positive one is inductive, so the current lags the
    // voltage. 3 + j4 is lagging, 3 - j4 leading, and a reactance of exactly zero gives unity.
    a_.sense = impedance.imag() > 0   ? PowerFactorSense::Lagging
               : impedance.imag() < 0 ? PowerFactorSense::Leading
                                      : PowerFactorSense::Unity;
  }

 private:
  CircuitAnalysis& a_;
  std::array<Complex, kQuantityCount>& phasors_;
  WorkingValues* working_;
};

// The same steps with only the numbers kept: value q at out[q], NaN where
// it has none. A tolerance study needs nothing else, millions of times.
class ValueSolver {
 public:
  explicit ValueSolver(std::span<double, kQuantityCount> out) : out_(out) {
    // Quantities that the chosen path never touches, such as the resonance of a circuit without
    // both L and C, read as NaN because of this fill.
    std::fill(out_.begin(), out_.end(), std::numeric_limits<double>::quiet_NaN());
  }
  // There is no room for a fault here, so an overflow to infinity becomes NaN just as a failed
  // quantity does.
  void Set(QuantityId id, double value) {
    out_[static_cast<std::size_t>(id)] =
        std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
  }
  void SetPhasor(QuantityId id, Complex phasor) { Set(id, Magnitude(phasor)); }
  void Fail(QuantityId id, Fault) {
    out_[static_cast<std::size_t>(id)] = std::numeric_limits<double>::quiet_NaN();
  }
  template <typename... Ids>
  void FailAll(Fault fault, Ids... ids) {
    (Fail(ids, fault), ...);
  }
  // Empty, but needed: the solving templates make the same calls on every solver, and the regime
  // and the intermediate values have no place in a span of doubles.
  void SetRegime(DampingRegime) {}
  void Keep(Working, Complex) {}
  void SetAngle(Complex impedance) {
    Set(QuantityId::Impedance, Magnitude(impedance));
    Set(QuantityId::ImpedanceReal, impedance.real());
    Set(QuantityId::ImpedanceImaginary, impedance.imag());
    Set(QuantityId::PhaseAngle, Angle(impedance) * kDegreesPerRadian);
    Set(QuantityId::PowerFactor, impedance.real() / Magnitude(impedance));
  }

 private:
  std::span<double, kQuantityCount> out_;
};

// The same for the quantities asked for alone: a magnitude or an angle no
// one asked for is not computed (those are most of a value's cost).
class WantedValueSolver : public ValueSolver {
 public:
  // The base constructor fills the whole span with NaN, so a quantity skipped later stays NaN. The
  // wanted array is held by reference and must outlive the solver.
  WantedValueSolver(std::span<double, kQuantityCount> out,
                    const std::array<bool, kQuantityCount>& wanted)
      : ValueSolver(out), wanted_(wanted) {}
  // Hides the base method and is not virtual. It takes effect because the solving templates deduce
  // the solver's exact type; through a ValueSolver reference the unfiltered version would run.
  void SetPhasor(QuantityId id, Complex phasor) {
    if (Wanted(id)) ValueSolver::SetPhasor(id, phasor);
  }
  void SetAngle(Complex impedance) {
    if (Wanted(QuantityId::Impedance)) Set(QuantityId::Impedance, Magnitude(impedance));
    // The two parts of the impedance are at hand and cost neither a root nor an arctangent, so
    // they are written without asking.
    Set(QuantityId::ImpedanceReal, impedance.real());
    Set(QuantityId::ImpedanceImaginary, impedance.imag());
    if (Wanted(QuantityId::PhaseAngle)) {
      Set(QuantityId::PhaseAngle, Angle(impedance) * kDegreesPerRadian);
    }
    if (Wanted(QuantityId::PowerFactor)) {
      Set(QuantityId::PowerFactor, impedance.real() / Magnitude(impedance));
    }
  }

 private:
  bool Wanted(QuantityId id) const { return wanted_[static_cast<std::size_t>(id)]; }
  const std::array<bool, kQuantityCount>& wanted_;
};

// The template parameter Solver hides the class of that name, so s may be any of the three
// solvers. With V = 10, R = 3, XL = 8 and XC = 4, Z is 3 + j4 and |Z| is 5; the current is 2, the
// true power 4·3 = 12, the reactive power 4·4 = 16 and the apparent power 10·2 = 20.
template <typename Solver>
void SolveSeries(Kind kind, const Components& p, double xl, double xc, Solver& s) {
  const double r = HasResistor(kind) ? p.resistance : 0;
  const Complex z{r, xl - xc};
  // The test is exact and must come before the division by z. A series RLC with R = 0 can meet it
  // too; near resonance, where XL and XC differ by even a little, the normal path runs and gives a
  // large but finite current.
  if (z == Complex{0, 0}) {
    // A series LC exactly at its resonance: nothing limits the current.
    s.Set(QuantityId::Impedance, 0);
    s.Set(QuantityId::ImpedanceReal, 0);
    s.Set(QuantityId::ImpedanceImaginary, 0);
    s.FailAll(Fault::ZeroImpedance, QuantityId::PhaseAngle, QuantityId::PowerFactor,
              QuantityId::TotalCurrent, QuantityId::ResistorVoltage, QuantityId::InductorVoltage,
              QuantityId::CapacitorVoltage, QuantityId::TruePower, QuantityId::ReactivePower,
              QuantityId::ApparentPower);
    return;
  }
  s.SetAngle(z);
  const Complex current = Quotient(p.voltage, z);
  const double i = Magnitude(current);
  s.SetPhasor(QuantityId::TotalCurrent, current);
  s.SetPhasor(QuantityId::ResistorVoltage, current * r);
  // The coil's voltage runs a quarter turn ahead of the current and the capacitor's a quarter turn
  // behind it, so in a series LC the two oppose each other and each may exceed the source voltage.
  // A part the kind lacks has a reactance of 0 and gives 0 here.
  s.SetPhasor(QuantityId::InductorVoltage, current * kJ * xl);
  s.SetPhasor(QuantityId::CapacitorVoltage, current * -kJ * xc);
  s.Set(QuantityId::TruePower, i * i * z.real());
  // Keeps the sign of the reactance: positive when the circuit is inductive, negative when it is
  // capacitive.
  s.Set(QuantityId::ReactivePower, i * i * z.imag());
  s.Set(QuantityId::ApparentPower, p.voltage * i);
}

// Works in admittances. With V = 12, R = 4, XL = 2 and XC = 6 the branches carry 3, 6 and 2; L and
// C partly cancel to 4, so the total is 5 and |Z| is 12/5 = 2.4. The true power is 36, the
// reactive power 48 and the apparent power 60.
template <typename Solver>
void SolveParallel(Kind kind, const Components& p, double xl, double xc, Solver& s) {
  const double v = p.voltage;
  // A missing branch has a reactance of 0 from Solve, and 1/0 would turn the whole sum infinite;
  // it has to count as no admittance instead.
  const double bl = HasInductor(kind) ? 1 / xl : 0;
  const double bc = HasCapacitor(kind) ? 1 / xc : 0;
  // Kept before the check for a shorted source, so these two are there even when the conductance
  // and the total admittance are not.
  if (HasInductor(kind)) s.Keep(Working::CoilAdmittance, Complex{0, -bl});
  if (HasCapacitor(kind)) s.Keep(Working::CapacitorAdmittance, Complex{0, bc});
  // The branches through L and C see the source whatever else happens.
  s.SetPhasor(QuantityId::InductorCurrent, v * -kJ * bl);
  s.SetPhasor(QuantityId::CapacitorCurrent, v * kJ * bc);
  // Has to be caught before 1/R is formed below. The L and C currents set above keep their values,
  // since only the quantities of the shorted branch and of the whole circuit fail.
  if (HasResistor(kind) && p.resistance == 0) {
    // A resistance of zero shorts the source.
    s.Set(QuantityId::Impedance, 0);
    s.Set(QuantityId::ImpedanceReal, 0);
    s.Set(QuantityId::ImpedanceImaginary, 0);
    s.FailAll(Fault::ZeroImpedance, QuantityId::PhaseAngle, QuantityId::PowerFactor,
              QuantityId::TotalCurrent, QuantityId::ResistorCurrent, QuantityId::TruePower,
              QuantityId::ReactivePower, QuantityId::ApparentPower);
    return;
  }
  const double g = HasResistor(kind) ? 1 / p.resistance : 0;
  const Complex y{g, bc - bl};
  if (HasResistor(kind)) s.Keep(Working::Conductance, g);
  s.Keep(Working::Admittance, y);
  s.SetPhasor(QuantityId::ResistorCurrent, Complex{v * g, 0});
  s.SetPhasor(QuantityId::TotalCurrent, v * y);
  s.Set(QuantityId::TruePower, v * v * g);
  // bl - bc is the opposite of the admittance's imaginary part. That keeps the sign used in the
  // series case, positive for an inductive circuit.
  s.Set(QuantityId::ReactivePower, v * v * (bl - bc));
  s.Set(QuantityId::ApparentPower, v * v * Magnitude(y));
  // Comes after the currents and powers on purpose: at resonance they are valid zeros, and only
  // the impedance and what follows from it have no value.
  if (y == Complex{0, 0}) {
    // A parallel LC exactly at its resonance: no current flows into it.
    s.FailAll(Fault::InfiniteImpedance, QuantityId::Impedance, QuantityId::ImpedanceReal,
              QuantityId::ImpedanceImaginary, QuantityId::PhaseAngle, QuantityId::PowerFactor);
    return;
  }
  s.SetAngle(Quotient(1.0, y));
}

// f0 for the kinds with L and C; Q, ζ, the half-power points and the
// bandwidth for RLC. The half-power points are ω0(√(1+ζ²) ∓ ζ), written so
// that neither loses digits to a subtraction.
template <typename Solver>
void SolveResonance(Kind kind, const Components& p, Solver& s) {
  if (!Resonates(kind)) return;
  const double f0 = ResonantFrequency(p.inductance, p.capacitance);
  s.Set(QuantityId::ResonantFrequency, f0);
  // An LC without a resistor ends here with f0 alone.
  if (!IsRlc(kind)) return;
  const double r = p.resistance, l = p.inductance, c = p.capacitance;
  const double characteristic = std::sqrt(l / c);  // √(L/C), in ohms
  const bool series = IsSeries(kind);
  if (r == 0) {
    if (series) {  // no damping at all: an infinitely sharp resonance
      s.Fail(QuantityId::QualityFactor, Fault::Unbounded);
      s.Set(QuantityId::DampingRatio, 0);
      s.Set(QuantityId::LowerHalfPower, f0);
      s.Set(QuantityId::UpperHalfPower, f0);
      s.Set(QuantityId::Bandwidth, 0);
      s.SetRegime(DampingRegime::Underdamped);
    } else {  // a short across the tank: no resonance left to see
      s.Set(QuantityId::QualityFactor, 0);
      // These are the limits as R goes to 0 in a parallel circuit: the damping grows without
      // bound, the lower half-power point sinks to 0 and the upper one runs off to infinity.
      s.FailAll(Fault::Unbounded, QuantityId::DampingRatio, QuantityId::UpperHalfPower,
                QuantityId::Bandwidth);
      s.Set(QuantityId::LowerHalfPower, 0);
      s.SetRegime(DampingRegime::Overdamped);
    }
    return;
  }
  // The ratio turns over between the two forms because a small R sharpens a series resonance and
  // flattens a parallel one. Either way Q = 1/(2ζ), so critical damping lies at Q = 0.5.
  const double q = series ? characteristic / r : r / characteristic;
  const double zeta = series ? r / (2 * characteristic) : characteristic / (2 * r);
  // √(1+ζ²) + ζ and √(1+ζ²) - ζ multiply to 1, so dividing by the sum gives the lower point. For a
  // series circuit with √(L/C) = 100 and R = 50, ζ is 0.25 and the spread about 1.281: the points
  // lie at 0.781·f0 and 1.281·f0, which are f0/Q = 0.5·f0 apart.
  const double spread = std::sqrt(1 + zeta * zeta) + zeta;
  s.Set(QuantityId::QualityFactor, q);
  s.Set(QuantityId::DampingRatio, zeta);
  s.Set(QuantityId::LowerHalfPower, f0 / spread);
  s.Set(QuantityId::UpperHalfPower, f0 * spread);
  // Taken straight from the parts, not as upper minus lower, which would lose digits when the
  // resonance is sharp and the two points nearly meet.
  s.Set(QuantityId::Bandwidth, series ? r / (kTwoPi * l) : 1 / (kTwoPi * r * c));
  // The root and the division round, so a circuit meant to be critical rarely gives ζ = 1 exactly.
  // A ζ of 1 + 1e-13 still counts as critical.
  constexpr double kCriticalTolerance = 1e-12;
  s.SetRegime(std::abs(zeta - 1) <= kCriticalTolerance ? DampingRegime::CriticallyDamped
              : zeta < 1                               ? DampingRegime::Underdamped
                                                       : DampingRegime::Overdamped);
}

// The same circuits with real parts: a series circuit adds the coil's and
// the capacitor's resistances to their reactances, a parallel one puts each
// in its own branch, and the source's resistance stands between the ideal
// source and the circuit. Z is the circuit's impedance at the source's
// terminals (RS not in it); the current is V/(RS + Z). The drop across a
// coil or capacitor is across its terminals, its resistance included.
template <typename Solver>
void SolveSeriesReal(Kind kind, const Components& p, double xl, double xc, Solver& s) {
  const double r = HasResistor(kind) ? p.resistance : 0;
  // A resistance entered for a part this kind does not have must not count, hence the tests; xl
  // and xc are already 0 for such a part.
  const Complex coil{HasInductor(kind) ? p.coilResistance : 0, xl};
  const Complex capacitor{HasCapacitor(kind) ? p.capacitorResistance : 0, -xc};
  const Complex z = r + coil + capacitor;
  const double rs = p.sourceResistance;
  const Complex total = rs + z;
  if (total == Complex{0, 0}) {  // only a lossless series LC at resonance, as with ideal parts
    s.Set(QuantityId::Impedance, 0);
    s.Set(QuantityId::ImpedanceReal, 0);
    s.Set(QuantityId::ImpedanceImaginary, 0);
    s.FailAll(Fault::ZeroImpedance, QuantityId::PhaseAngle, QuantityId::PowerFactor,
              QuantityId::TotalCurrent, QuantityId::ResistorVoltage, QuantityId::InductorVoltage,
              QuantityId::CapacitorVoltage, QuantityId::TruePower, QuantityId::ResistorPower,
              QuantityId::CoilPower, QuantityId::CapacitorPower, QuantityId::ReactivePower,
              QuantityId::ApparentPower);
    return;
  }
  // No return here, unlike the case above: the current is finite, so everything below still holds.
  // With V = 10 and RS = 5 the current is 2, the terminal voltage 0 and the source loses 20.
  if (z == Complex{0, 0}) {
    // The circuit is a short at its terminals; only RS limits the current.
    s.Set(QuantityId::Impedance, 0);
    s.Set(QuantityId::ImpedanceReal, 0);
    s.Set(QuantityId::ImpedanceImaginary, 0);
    s.FailAll(Fault::ZeroImpedance, QuantityId::PhaseAngle, QuantityId::PowerFactor);
  } else {
    s.SetAngle(z);
  }
  // With V = 20, RS = 2, R = 5, a coil resistance of 1 and a net reactance of 6, the total is 8 +
  // j6 and the current 2. The circuit takes 4·6 = 24 (20 in R, 4 in the coil), RS loses 8, and the
  // ideal source generates 32.
  const Complex current = Quotient(p.voltage, total);
  const double i = Magnitude(current);
  const double i2 = i * i;
  s.SetPhasor(QuantityId::TotalCurrent, current);
  s.SetPhasor(QuantityId::TerminalVoltage, current * z);
  s.SetPhasor(QuantityId::ResistorVoltage, current * r);
  s.SetPhasor(QuantityId::InductorVoltage, current * coil);
  s.SetPhasor(QuantityId::CapacitorVoltage, current * capacitor);
  s.Set(QuantityId::TruePower, i2 * z.real());
  s.Set(QuantityId::ResistorPower, i2 * r);
  s.Set(QuantityId::CoilPower, i2 * coil.real());
  s.Set(QuantityId::CapacitorPower, i2 * capacitor.real());
  s.Set(QuantityId::SourcePower, i2 * rs);
  s.Set(QuantityId::GeneratedPower, i2 * total.real());
  s.Set(QuantityId::ReactivePower, i2 * z.imag());
  // Uses the voltage at the terminals, not V, so that it matches the true and reactive power,
  // which leave RS out as well.
  s.Set(QuantityId::ApparentPower, Magnitude(current * z) * i);
}

template <typename Solver>
void SolveParallelReal(Kind kind, const Components& p, double xl, double xc, Solver& s) {
  const double v = p.voltage, rs = p.sourceResistance;
  // Built without asking whether the kind has the part. That does no harm, as a missing part gets
  // an admittance of 0 below, so its current and its loss come out as 0.
  const Complex coil{p.coilResistance, xl};
  const Complex capacitor{p.capacitorResistance, -xc};
  const Complex yl = HasInductor(kind) ? Quotient(1.0, coil) : Complex{};
  const Complex yc = HasCapacitor(kind) ? Quotient(1.0, capacitor) : Complex{};
  if (HasInductor(kind)) s.Keep(Working::CoilAdmittance, yl);
  if (HasCapacitor(kind)) s.Keep(Working::CapacitorAdmittance, yc);
  // Split by RS: without it the source itself is shorted and the total current has no value, with
  // it the current is limited and every quantity of the currents and powers is finite.
  if (HasResistor(kind) && p.resistance == 0) {
    s.Set(QuantityId::Impedance, 0);
    s.Set(QuantityId::ImpedanceReal, 0);
    s.Set(QuantityId::ImpedanceImaginary, 0);
    s.FailAll(Fault::ZeroImpedance, QuantityId::PhaseAngle, QuantityId::PowerFactor);
    if (rs == 0) {
      // R shorts the source, whose V the branches through L and C still see.
      const Complex il = v * yl, ic = v * yc;
      s.SetPhasor(QuantityId::InductorCurrent, il);
      s.SetPhasor(QuantityId::CapacitorCurrent, ic);
      s.Set(QuantityId::CoilPower, Norm(il) * coil.real());
      s.Set(QuantityId::CapacitorPower, Norm(ic) * capacitor.real());
      s.FailAll(Fault::ZeroImpedance, QuantityId::TotalCurrent, QuantityId::ResistorCurrent,
                QuantityId::TruePower, QuantityId::ResistorPower, QuantityId::ReactivePower,
                QuantityId::ApparentPower);
      return;
    }
    // With RS, R carries V/RS and leaves the other branches nothing.
    for (QuantityId id :
         {QuantityId::TerminalVoltage, QuantityId::InductorCurrent, QuantityId::CapacitorCurrent,
          QuantityId::TruePower, QuantityId::ResistorPower, QuantityId::CoilPower,
          QuantityId::CapacitorPower, QuantityId::ReactivePower, QuantityId::ApparentPower}) {
      // Set stores only the magnitude; the phasors of these voltages and currents stay at the zero
      // that std::complex starts with, which is the right value.
      s.Set(id, 0);
    }
    s.SetPhasor(QuantityId::TotalCurrent, Complex{v / rs, 0});
    s.SetPhasor(QuantityId::ResistorCurrent, Complex{v / rs, 0});
    // The terminals are at 0 V, so all the generated power is lost in RS.
    s.Set(QuantityId::SourcePower, v * v / rs);
    s.Set(QuantityId::GeneratedPower, v * v / rs);
    return;
  }
  const double g = HasResistor(kind) ? 1 / p.resistance : 0;
  const Complex y = g + yl + yc;
  if (HasResistor(kind)) s.Keep(Working::Conductance, g);
  s.Keep(Working::Admittance, y);
  // The starting values are the answer for an open circuit: no current means no drop across RS, so
  // the terminals see the full V. The else branch replaces both.
  Complex terminal = v, current{};
  if (y == Complex{0, 0}) {
    // A lossless parallel LC at its resonance: no current, V at the terminals.
    s.FailAll(Fault::InfiniteImpedance, QuantityId::Impedance, QuantityId::ImpedanceReal,
              QuantityId::ImpedanceImaginary, QuantityId::PhaseAngle, QuantityId::PowerFactor);
  } else {
    const Complex z = Quotient(1.0, y);
    s.SetAngle(z);
    // The current has to come first, since the terminal voltage follows from it. With V = 12, RS =
    // 2 and Z = 4 the current is 2 and the terminals see 8: the circuit takes 16, RS loses 8, and
    // the source generates 24.
    current = Quotient(v, rs + z);
    terminal = current * z;
  }
  const Complex ir = terminal * g, il = terminal * yl, ic = terminal * yc;
  const double i2 = Norm(current), vt2 = Norm(terminal);
  s.SetPhasor(QuantityId::TotalCurrent, current);
  s.SetPhasor(QuantityId::TerminalVoltage, terminal);
  s.SetPhasor(QuantityId::ResistorCurrent, ir);
  s.SetPhasor(QuantityId::InductorCurrent, il);
  s.SetPhasor(QuantityId::CapacitorCurrent, ic);
  const double pr = vt2 * g, pl = Norm(il) * coil.real(), pc = Norm(ic) * capacitor.real();
  // The real part of the whole admittance covers R and the losses of the coil and the capacitor,
  // so this equals the sum of the three powers below apart from rounding.
  s.Set(QuantityId::TruePower, vt2 * y.real());
  s.Set(QuantityId::ResistorPower, pr);
  s.Set(QuantityId::CoilPower, pl);
  s.Set(QuantityId::CapacitorPower, pc);
  s.Set(QuantityId::SourcePower, i2 * rs);
  s.Set(QuantityId::GeneratedPower, vt2 * y.real() + i2 * rs);
  // Complex power is V times the conjugate of I, which turns the sign of the admittance's
  // imaginary part; without the minus an inductive circuit would come out negative.
  s.Set(QuantityId::ReactivePower, -vt2 * y.imag());
  // |V|·|I| from the two squares already at hand, with one root in place of two.
  s.Set(QuantityId::ApparentPower, std::sqrt(vt2 * i2));
}

// The resonance of real parts: the ideal figures as before (from R, L and
// C alone), then the measured ones (see measured_resonance.h).
template <typename Solver>
void SolveMeasuredResonance(Kind kind, const Components& p, Solver& s) {
  if (!Resonates(kind)) return;
  const MeasuredResonance m = MeasureResonance(kind, p);
  // An empty result means that the circuit has no such frequency. It is recorded as NoneExists, to
  // be told apart from a value that grew without bound.
  const auto setOrNone = [&](QuantityId id, const std::optional<double>& value) {
    if (value) {
      s.Set(id, *value);
    } else {
      s.Fail(id, Fault::NoneExists);
    }
  };
  setOrNone(QuantityId::ZeroPhaseFrequency, m.zeroPhase);
  setOrNone(QuantityId::PeakFrequency, m.peak);
  if (m.peak) {
    // The coil's own ωL/R at the measured peak. With a lossless coil the quotient is infinite:
    // Solver drops it because the quantity does not apply then, and ValueSolver writes NaN.
    s.Set(QuantityId::CoilQuality, kTwoPi * *m.peak * p.inductance / p.coilResistance);
  } else {
    s.Fail(QuantityId::CoilQuality, Fault::NoneExists);
  }
  setOrNone(QuantityId::MeasuredLowerHalfPower, m.lower);
  setOrNone(QuantityId::MeasuredUpperHalfPower, m.upper);
  // A width needs both points. A curve with only one of them still reports that one above, but has
  // neither a bandwidth nor a loaded Q.
  if (m.lower && m.upper) {
    const double width = *m.upper - *m.lower;
    s.Set(QuantityId::MeasuredBandwidth, width);
    if (m.infinitePeak) {
      s.Fail(QuantityId::LoadedQuality, Fault::Unbounded);
    } else {
      // Reads the peak without testing it, so it relies on MeasureResonance giving one whenever it
      // gives both half-power points and no infinite peak. A peak at 1000 Hz with a width of 50 Hz
      // gives 20.
      s.Set(QuantityId::LoadedQuality, *m.peak / width);
    }
  } else {
    s.FailAll(Fault::NoneExists, QuantityId::MeasuredBandwidth, QuantityId::LoadedQuality);
  }
}

// The common path of all entry points: reactances first, then the ideal or the real-part solver,
// then the resonance. With searches false the measured resonance is left out, and its quantities
// keep whatever the solver began with, NaN in a ValueSolver.
template <typename Solver>
void Solve(Kind kind, const Components& parts, Solver& s, bool searches = true) {
  const double omega = kTwoPi * parts.frequency;
  // The zero for a missing part is what the solvers count on. At 50 Hz a coil of 0.1 H gives about
  // 31.4 ohms and a capacitor of 10 µF about 318 ohms.
  const double xl = HasInductor(kind) ? omega * parts.inductance : 0;
  const double xc = HasCapacitor(kind) ? 1 / (omega * parts.capacitance) : 0;
  s.Set(QuantityId::InductiveReactance, xl);
  s.Set(QuantityId::CapacitiveReactance, xc);
  if (HasRealParts(kind, parts)) {
    if (IsSeries(kind)) {
      SolveSeriesReal(kind, parts, xl, xc, s);
    } else {
      SolveParallelReal(kind, parts, xl, xc, s);
    }
    SolveResonance(kind, parts, s);
    if (searches) SolveMeasuredResonance(kind, parts, s);
    return;
  }
  if (IsSeries(kind)) {
    SolveSeries(kind, parts, xl, xc, s);
  } else {
    SolveParallel(kind, parts, xl, xc, s);
  }
  SolveResonance(kind, parts, s);
}

}  // namespace

// Returns the first reason found, or nullopt when the parts can be analysed. Values of parts the
// kind lacks are not looked at, but the source's resistance, the voltage and the frequency are
// checked for every kind. The analysing functions do not call this themselves, yet their divisions
// by L, C and the frequency depend on these bounds.
std::optional<std::string> RefusalOf(Kind kind, const Components& parts) {
  if (HasResistor(kind) && !FiniteAndAbove(parts.resistance, 0, true)) {
    return "the resistance must be finite and at least zero";
  }
  if (HasInductor(kind) && !FiniteAndAbove(parts.inductance, 0, false)) {
    return "the inductance must be finite and above zero";
  }
  if (HasCapacitor(kind) && !FiniteAndAbove(parts.capacitance, 0, false)) {
    return "the capacitance must be finite and above zero";
  }
  if (HasInductor(kind) && !FiniteAndAbove(parts.coilResistance, 0, true)) {
    return "the coil's resistance must be finite and at least zero";
  }
  if (HasCapacitor(kind) && !FiniteAndAbove(parts.capacitorResistance, 0, true)) {
    return "the capacitor's ESR must be finite and at least zero";
  }
  if (!FiniteAndAbove(parts.sourceResistance, 0, true)) {
    return "the source's resistance must be finite and at least zero";
  }
  if (!FiniteAndAbove(parts.voltage, 0, true)) {
    return "the voltage must be finite and at least zero";
  }
  if (!FiniteAndAbove(parts.frequency, 0, false)) {
    return "the frequency must be finite and above zero";
  }
  return std::nullopt;
}

std::string_view SenseName(PowerFactorSense sense) {
  switch (sense) {
    case PowerFactorSense::Lagging:
      return "lagging";
    case PowerFactorSense::Leading:
      return "leading";
    case PowerFactorSense::Unity:
      // Leaves the switch for the return at the end, so the function has a result even for a value
      // outside the enumeration.
      break;
  }
  return "unity";
}

std::string_view RegimeName(DampingRegime regime) {
  switch (regime) {
    case DampingRegime::CriticallyDamped:
      return "critically damped";
    case DampingRegime::Overdamped:
      return "overdamped";
    case DampingRegime::Underdamped:
      break;
  }
  return "underdamped";
}

// Decides which solvers run. One nonzero resistance is enough, and a coil or capacitor resistance
// counts only if the kind has that part.
bool HasRealParts(Kind kind, const Components& parts) {
  return (HasInductor(kind) && parts.coilResistance != 0) ||
         (HasCapacitor(kind) && parts.capacitorResistance != 0) || parts.sourceResistance != 0;
}

// Whatever the ideal circuit has, the real one has too. The additional quantities appear only with
// the resistance they come from: a coil of 2 ohms on a source without resistance can have a coil
// power, but no source power or terminal voltage.
bool Applies(Kind kind, const Components& parts, QuantityId id) {
  if (Applies(kind, id)) return true;
  if (!HasRealParts(kind, parts) || !MayApplyWithRealParts(kind, id)) return false;
  switch (id) {
    case QuantityId::TerminalVoltage:
    case QuantityId::SourcePower:
    case QuantityId::GeneratedPower:
      return parts.sourceResistance != 0;
    case QuantityId::CoilPower:
    case QuantityId::CoilQuality:
      return parts.coilResistance != 0;
    case QuantityId::CapacitorPower:
      return parts.capacitorResistance != 0;
    default:
      return true;
  }
}

// Needs both arguments above zero. 0.1 H and 10 µF give a product of 1e-6, a root of 1e-3 and so
// about 159 Hz.
double ResonantFrequency(double inductance, double capacitance) {
  return 1 / (kTwoPi * std::sqrt(inductance * capacitance));
}

// Only voltages and currents have a phasor. The check on HasValue matters because the array also
// holds entries for quantities that do not apply or have no finite value.
std::optional<std::complex<double>> CircuitAnalysis::Phasor(QuantityId id) const {
  switch (id) {
    case QuantityId::TotalCurrent:
    case QuantityId::TerminalVoltage:
    case QuantityId::ResistorVoltage:
    case QuantityId::InductorVoltage:
    case QuantityId::CapacitorVoltage:
    case QuantityId::ResistorCurrent:
    case QuantityId::InductorCurrent:
    case QuantityId::CapacitorCurrent:
      if ((*this)[id].HasValue()) return phasors[static_cast<std::size_t>(id)];
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

namespace {

void Fill(CircuitAnalysis& a, std::array<Complex, kQuantityCount>& phasors, Kind kind,
          const Components& parts, WorkingValues* working) {
  a.kind = kind;
  a.parts = parts;
  // Which quantities the kind has, worked out once for all eight kinds: a
  // tolerance study analyses millions of circuits.
  static const auto kApplies = [] {
    std::array<std::array<bool, kQuantityCount>, kAllKinds.size()> table{};
    for (Kind k : kAllKinds) {
      for (const QuantityInfo& info : AllQuantities()) {
        table[static_cast<std::size_t>(k)][static_cast<std::size_t>(info.id)] = Applies(k, info.id);
      }
    }
    return table;
  }();
  const auto& applies = kApplies[static_cast<std::size_t>(kind)];
  for (std::size_t q = 0; q < kQuantityCount; ++q) a.quantities[q].applies = applies[q];
  // The table cannot cover this case, because the answer depends on which resistances are nonzero.
  // Both steps must come before Solve, as the solver ignores quantities that do not apply.
  if (HasRealParts(kind, parts)) {
    for (std::size_t q = 0; q < kQuantityCount; ++q) {
      a.quantities[q].applies = Applies(kind, parts, static_cast<QuantityId>(q));
    }
  }
  Solver s(a, phasors, working);
  Solve(kind, parts, s);
}

}  // namespace

CircuitAnalysis Analyse(Kind kind, const Components& parts) {
  CircuitAnalysis a;
  Fill(a, a.phasors, kind, parts, nullptr);
  return a;
}

CircuitAnalysis Analyse(Kind kind, const Components& parts, WorkingValues& working) {
  // Cleared first, since a solve keeps only some of the entries and the others would still show
  // the circuit analysed before.
  working = {};
  CircuitAnalysis a;
  Fill(a, a.phasors, kind, parts, &working);
  return a;
}

void AnalyseValues(Kind kind, const Components& parts, std::span<double, kQuantityCount> out) {
  ValueSolver s(out);
  Solve(kind, parts, s);
}

// Skips MeasureResonance, so the measured frequencies, bandwidth and quality factors stay NaN even
// for a resonating circuit with real parts.
void AnalyseValuesWithoutSearches(Kind kind, const Components& parts,
                                  std::span<double, kQuantityCount> out) {
  ValueSolver s(out);
  Solve(kind, parts, s, false);
}

// Read only the wanted entries of out: the others may be NaN or a number, because just the
// magnitudes, the angle and the power factor are held back.
void AnalyseSomeValuesWithoutSearches(Kind kind, const Components& parts,
                                      const std::array<bool, kQuantityCount>& wanted,
                                      std::span<double, kQuantityCount> out) {
  WantedValueSolver s(out, wanted);
  Solve(kind, parts, s, false);
}

}  // namespace keldrix::analysis
