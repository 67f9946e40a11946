// One circuit solved as an engineer solves it: double precision, complex
// phasors, exact π. The source is the phasor V∠0° (V an RMS value); every
// current and voltage is a phasor relative to it, so a phase angle has its
// sign by one rule for all eight kinds: positive where the circuit is
// inductive (the current lags), negative where it is capacitive.
//
// Pure functions: no screen, no fields, no single-precision steps. The
// command line and the web pages share them; the full-screen program
// keeps its own arithmetic.
#pragma once

#include <array>
#include <complex>
#include <optional>
#include <span>
#include <string>

#include "analysis/circuit_kind.h"
#include "analysis/quantity.h"

namespace keldrix::analysis {

// The parts and the source in SI units: ohm, henry, farad, volt (RMS),
// hertz. Values a kind has no part for are ignored.
//
// The last three are the resistances real parts have, zero for ideal ones:
//  - coilResistance (DCR): the coil's winding resistance, in series with L
//    inside the coil (in a parallel kind, in the coil's own branch);
//  - capacitorResistance (ESR): the capacitor's equivalent series
//    resistance, in series with C inside the capacitor;
//  - sourceResistance (RS): the source's internal resistance, between the
//    ideal source V and the circuit. V is then the source's open-circuit
//    voltage, and the circuit sees the terminal voltage V − I·RS.
// With all three zero, every result is exactly that of the ideal parts.
struct Components {
  double resistance = 0;
  double inductance = 0;
  double capacitance = 0;
  double voltage = 0;
  double frequency = 0;
  double coilResistance = 0;
  double capacitorResistance = 0;
  double sourceResistance = 0;
};

// Whether the circuit has some real-part resistance the kind can have (a
// DCR of a kind with no coil counts as none).
bool HasRealParts(Kind kind, const Components& parts);

// Whether the quantity belongs to this circuit's report: Applies(kind, id)
// for ideal parts; with real parts also the powers in each resistance, the
// measured resonance, and (RS ≠ 0) the terminal voltage and the source's
// loss.
bool Applies(Kind kind, const Components& parts, QuantityId id);

// Why the components cannot be analysed, or nothing when they can. L, C and
// F (where the kind has them) must be finite and above zero, R and V finite
// and at least zero, and so the real parts' resistances. The text names
// the value: "the capacitance must be above zero".
std::optional<std::string> RefusalOf(Kind kind, const Components& parts);

enum class PowerFactorSense {
  Unity,    // purely resistive: the current is in phase
  Lagging,  // inductive: the current lags the voltage
  Leading,  // capacitive: the current leads the voltage
};
std::string_view SenseName(PowerFactorSense sense);  // "unity", "lagging", "leading"

enum class DampingRegime { Underdamped, CriticallyDamped, Overdamped };
std::string_view RegimeName(DampingRegime regime);  // "underdamped", ...

// The values a parallel circuit's analysis works out on its way to the
// quantities, kept for a worked solution (analysis/worked_solution.h): the
// very numbers the quantities were computed from. A series circuit needs
// none beyond its quantities.
enum class Working {
  Conductance,          // G = 1/R, the resistor's branch
  CoilAdmittance,       // the coil's branch: −j/XL, or 1/(DCR + jXL)
  CapacitorAdmittance,  // the capacitor's branch: j/XC, or 1/(ESR − jXC)
  Admittance,           // Y, all branches together
};
inline constexpr std::size_t kWorkingCount = static_cast<std::size_t>(Working::Admittance) + 1;
struct WorkingValues {
  std::array<std::optional<std::complex<double>>, kWorkingCount> values{};
  const std::optional<std::complex<double>>& operator[](Working w) const {
    return values[static_cast<std::size_t>(w)];
  }
};

struct CircuitAnalysis {
  Kind kind{};
  Components parts;
  std::array<Quantity, kQuantityCount> quantities{};
  PowerFactorSense sense = PowerFactorSense::Unity;  // when the power factor has a value
  std::optional<DampingRegime> regime;               // RLC kinds, when ζ has a value

  // The impedance as R + jX; nullopt where it is infinite (an open
  // circuit: parallel LC at its resonance).
  std::optional<std::complex<double>> impedance;

  const Quantity& operator[](QuantityId id) const {
    return quantities[static_cast<std::size_t>(id)];
  }
  Quantity& operator[](QuantityId id) { return quantities[static_cast<std::size_t>(id)]; }

  // The phasor of a current or voltage (TotalCurrent, ResistorVoltage ...
  // CapacitorCurrent) relative to the source V∠0°; nullopt where the
  // quantity does not apply or has no number.
  std::optional<std::complex<double>> Phasor(QuantityId id) const;

 private:
  friend CircuitAnalysis Analyse(Kind kind, const Components& parts);
  friend CircuitAnalysis Analyse(Kind kind, const Components& parts, WorkingValues& working);
  std::array<std::complex<double>, kQuantityCount> phasors{};
};

// Solves the circuit. The components must pass RefusalOf; what cannot be
// finite (a short across the source, an open circuit) is named as the fault
// of every quantity that follows from it, never given as a number.
CircuitAnalysis Analyse(Kind kind, const Components& parts);

// Analyse, also keeping the working values it computes (bit for bit the
// same analysis).
CircuitAnalysis Analyse(Kind kind, const Components& parts, WorkingValues& working);

// The numbers alone, the same to the bit as Analyse's: the value of
// quantity q at out[q], NaN where it has a fault. Entries of quantities
// the kind does not have are unspecified. For callers that analyse many
// circuits and need no more than the numbers.
void AnalyseValues(Kind kind, const Components& parts, std::span<double, kQuantityCount> out);
// The same without the measured resonance (zero phase, peak, −3 dB points
// and what follows from them), whose entries are then unspecified: each is
// a root search, more than the rest of the analysis together.
void AnalyseValuesWithoutSearches(Kind kind, const Components& parts,
                                  std::span<double, kQuantityCount> out);
// The same for a few quantities: wanted[q] says which. The phasors'
// magnitudes and the angle of those not wanted are not computed, and their
// entries are unspecified; the wanted ones are the same to the bit.
void AnalyseSomeValuesWithoutSearches(Kind kind, const Components& parts,
                                      const std::array<bool, kQuantityCount>& wanted,
                                      std::span<double, kQuantityCount> out);

// 2π, and the resonant frequency 1/(2π√(LC)).
inline constexpr double kTwoPi = 6.283185307179586476925286766559;
double ResonantFrequency(double inductance, double capacitance);

}  // namespace keldrix::analysis
