// The formulae behind the design table (design_table.cpp). A circuit of R with L or C
// is a right triangle: its resistive and reactive parts (of the impedance
// in series, of the admittance in parallel) and their hypotenuse, any two
// of which fix the third. The reactive part of L and C together is
// ωP − 1/(ωS), where P is L in series and C in parallel and S the other:
// parallel formulae are the series ones with L and C swapped.
#include "analysis/design.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "analysis/design_real_parts.h"

namespace keldrix::analysis {
DesignValueFault FaultOf(DesignInput input, double value) {
  if (!std::isfinite(value)) return DesignValueFault::NotFinite;
  if (input == DesignInput::PHASE) {
    return value < -90 || value > 90 ? DesignValueFault::OutsideQuarterTurn
                                     : DesignValueFault::None;
  }
  if (value < 0) return DesignValueFault::Negative;
  // A resistance may be 0 (a real part's is then an ideal part's).
  const bool resistance = input == DesignInput::R || input == DesignInput::DCR ||
                          input == DesignInput::ESR || input == DesignInput::RS;
  if (value == 0 && !resistance) return DesignValueFault::Zero;
  return DesignValueFault::None;
}

namespace {

using In = DesignInput;

using namespace design_set;

bool Has(DesignInputSet set, DesignInputSet bits) {
  return (set & bits) == bits;
}

// Six significant digits, as a stream writes a double by default; through
// printf, so that the web page's engine carries no stream library.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A value as the user gave it: "R = 50 Ω".
std::string Given(In input, double value) {
  const DesignInputInfo& info = InfoOf(input);
  std::string text = std::string(info.name) + " = " + Number(value);
  if (!info.unit.empty() && input != In::PHASE) text += ' ';
  text += info.unit;
  return text;
}

// The reason a given value is out of its range, in words.
std::optional<std::string> OutOfRange(In input, double value) {
  const std::string name(InfoOf(input).name);
  switch (FaultOf(input, value)) {
    case DesignValueFault::None:
      return std::nullopt;
    case DesignValueFault::NotFinite:
      return name + " must be finite";
    case DesignValueFault::OutsideQuarterTurn:
      return "PHASE must lie between -90° and +90°";
    case DesignValueFault::Negative:
      if (input == In::R) return "R must be at least zero";
      break;
    case DesignValueFault::Zero:
      break;
  }
  return name + " must be above zero";
}

// The parts of one design as they are found, with the reason for a value
// that no real part can have.
struct Draft {
  Kind kind;
  const DesignGiven& given;
  Components parts;
  std::string refusal;

  double Of(In input) const { return *given[input]; }
  bool Refuse(std::string why) {
    if (refusal.empty()) refusal = std::move(why);
    return false;
  }
};

constexpr double kDegree = 3.141592653589793238462643383279 / 180;

// R with L or C. a and b are the resistive and reactive parts: R and X in
// series, G and B in parallel.
void DesignTwoParts(Draft& d, DesignInputSet given) {
  const bool series = IsSeries(d.kind);
  const bool inductive = HasInductor(d.kind);
  const In part = inductive ? In::L : In::C;
  const char* partName = inductive ? "L" : "C";
  Components& p = d.parts;
  double& reactive = inductive ? p.inductance : p.capacitance;
  if (Has(given, FC)) {
    const double omega = kTwoPi * d.Of(In::FC);
    // At the corner the resistance equals the reactance, in either kind.
    if (Has(given, R)) {
      if (p.resistance == 0) {
        d.Refuse("R = 0 has no corner frequency: give R above zero");
        return;
      }
      reactive = inductive ? p.resistance / omega : 1 / (omega * p.resistance);
    } else {
      p.resistance = inductive ? omega * p.inductance : 1 / (omega * p.capacitance);
    }
    return;
  }
  const double omega = kTwoPi * d.Of(In::F);
  // The sign of the reactive part: + for an inductive series circuit.
  const double sign = (inductive == series) ? 1 : -1;
  const std::string inductiveName = inductive ? "inductive" : "capacitive";
  if (Has(given, PHASE)) {
    const double phase = d.Of(In::PHASE);
    const bool wrongSide = inductive ? phase <= 0 : phase >= 0;
    if (wrongSide || (!series && std::abs(phase) == 90)) {
      d.Refuse(std::string(KindName(d.kind)) + " is " + inductiveName + ": its phase lies " +
               (inductive ? "above 0° and " : "below 0° and ") + (series ? "up to " : "short of ") +
               (inductive ? "+90°" : "-90°"));
      return;
    }
  }
  if (!series && Has(given, R) && p.resistance == 0) {
    d.Refuse("a parallel circuit with R = 0 has no impedance to design: give R above zero");
    return;
  }
  // The magnitude and angle of the triangle (|Z| and φ in series, |Y| and
  // −φ in parallel), and its parts where they are known.
  const double magnitude = Has(given, Z) ? (series ? d.Of(In::Z) : 1 / d.Of(In::Z)) : 0;
  const double angle = Has(given, PHASE) ? std::abs(d.Of(In::PHASE)) * kDegree : 0;
  double a = 0, b = 0;  // b as a size; its sign is `sign`
  const double partReactance =
      Has(given, Bit(part)) ? (inductive ? omega * p.inductance : 1 / (omega * p.capacitance)) : 0;
  if (Has(given, R)) a = series ? p.resistance : 1 / p.resistance;
  if (Has(given, Bit(part))) b = series ? partReactance : 1 / partReactance;
  if (Has(given, Z | PHASE)) {
    a = magnitude * std::cos(angle);
    b = magnitude * std::sin(angle);
    if (d.Of(In::PHASE) == (inductive ? 90 : -90)) a = 0;
  } else if (Has(given, Z | R)) {
    if (magnitude <= a) {
      d.Refuse(Given(In::Z, d.Of(In::Z)) + (series ? " is not above " : " is not below ") +
               Given(In::R, p.resistance) + ": a " + (series ? "series" : "parallel") + " " +
               partName + " can only " + (series ? "raise" : "lower") + " the impedance");
      return;
    }
    b = std::sqrt(magnitude * magnitude - a * a);
  } else if (Has(given, Z | Bit(part))) {
    if (magnitude < b) {
      d.Refuse(Given(In::Z, d.Of(In::Z)) + (series ? " is below " : " is above ") + "the " +
               Number(partReactance) + " Ω reactance of " + Given(part, d.Of(part)) + " at " +
               Given(In::F, d.Of(In::F)));
      return;
    }
    a = std::sqrt(magnitude * magnitude - b * b);
  } else if (Has(given, PHASE | R)) {
    if (a == 0) {
      d.Refuse("R = 0 leaves the phase at " + std::string(sign > 0 ? "+" : "-") +
               "90° whatever the " + (inductive ? "inductance" : "capacitance"));
      return;
    }
    if (std::abs(d.Of(In::PHASE)) == 90) {
      // tan 90° is only about 1.6e16 in doubles: a finite answer would
      // be a reactance no part has (259.9 TH for R = 100 Ω at 1 kHz).
      const std::string angleText = sign > 0 ? "+90°" : "-90°";
      const std::string partKind = inductive ? "inductance" : "capacitance";
      d.Refuse("a phase of " + angleText + " needs R = 0: with " + Given(In::R, p.resistance) +
               " no " + partKind + " gives it (the phase only nears " + angleText + " as the " +
               partKind + (inductive ? " grows)" : " shrinks)"));
      return;
    }
    b = a * std::tan(angle);
  } else {  // the phase and the reactive part
    a = std::abs(d.Of(In::PHASE)) == 90 ? 0 : b / std::tan(angle);
  }
  if (!Has(given, R)) {
    if (!series && a == 0) {
      d.Refuse("no resistance gives that: a parallel circuit's R would be infinite");
      return;
    }
    p.resistance = series ? a : 1 / a;
  }
  if (!Has(given, Bit(part))) {
    if (b == 0) {
      d.Refuse(std::string("no ") + (inductive ? "inductance" : "capacitance") +
               " gives that: the circuit would be purely resistive");
      return;
    }
    // Back from the reactive part to the part.
    const double reactance = series ? b : 1 / b;
    reactive = inductive ? reactance / omega : 1 / (omega * reactance);
  }
}

// L and C from a reactive part at ω (b = ωP − 1/(ωS), P being L in series
// and C in parallel), with L, C or f0 given.
void DesignReactivePair(Draft& d, DesignInputSet given, double omega, double b) {
  const bool series = IsSeries(d.kind);
  Components& p = d.parts;
  double& primary = series ? p.inductance : p.capacitance;
  double& secondary = series ? p.capacitance : p.inductance;
  const In primaryInput = series ? In::L : In::C;
  const In secondaryInput = series ? In::C : In::L;
  if (Has(given, F0)) {
    const double omega0 = kTwoPi * d.Of(In::F0);
    const double offset = omega * omega - omega0 * omega0;
    if (offset == 0) {
      d.Refuse(b == 0 ? "at F = F0 the phase is 0° whatever L and C: give L or C instead of F0"
                      : "at F = F0 the circuit resonates: its phase is 0°, not the one given");
      return;
    }
    if ((b > 0) != (offset > 0) || b == 0) {
      d.Refuse(std::string(KindName(d.kind)) + " is " +
               ((offset > 0) == series ? "inductive" : "capacitive") + " at F " +
               (offset > 0 ? "above" : "below") + " F0: the phase must be " +
               ((offset > 0) == series ? "positive" : "negative"));
      return;
    }
    primary = b * omega / offset;
    secondary = 1 / (omega0 * omega0 * primary);
    return;
  }
  if (Has(given, Bit(primaryInput))) {
    const double rest = omega * primary - b;  // = 1/(ωS)
    if (!(rest > 0)) {
      d.Refuse("no " + std::string(InfoOf(secondaryInput).what) + " gives that with " +
               Given(primaryInput, primary) + ": its reactance alone is too small");
      return;
    }
    secondary = 1 / (omega * rest);
  } else {
    const double sum = b + 1 / (omega * secondary);  // = ωP
    if (!(sum > 0)) {
      d.Refuse("no " + std::string(InfoOf(primaryInput).what) + " gives that with " +
               Given(secondaryInput, secondary) + ": its reactance alone is too large");
      return;
    }
    primary = sum / omega;
  }
}

// The impedance at F of a circuit with L and C: its resistive part fixes
// R (RLC), its reactive part L and C with one more fact.
void DesignAtFrequency(Draft& d, DesignInputSet given) {
  const bool series = IsSeries(d.kind);
  const double z = d.Of(In::Z), phase = d.Of(In::PHASE) * kDegree;
  const double omega = kTwoPi * d.Of(In::F);
  if (!IsRlc(d.kind) && std::abs(d.Of(In::PHASE)) != 90) {
    d.Refuse(std::string(KindName(d.kind)) + " has no resistance: its phase is +90° or -90°");
    return;
  }
  if (IsRlc(d.kind)) {
    if (!series && std::abs(d.Of(In::PHASE)) == 90) {
      d.Refuse("a phase of ±90° needs an infinite parallel R: give a phase inside (-90°, 90°)");
      return;
    }
    d.parts.resistance = series ? z * std::cos(phase) : z / std::cos(phase);
    if (std::abs(d.Of(In::PHASE)) == 90) d.parts.resistance = 0;
  }
  // The reactive part: X = |Z| sin φ in series, B = −sin φ / |Z| in parallel.
  // (sin of ±90° and of 0° are exact, so a purely reactive or purely
  // resistive target stays one.)
  const double b = series ? z * std::sin(phase) : -std::sin(phase) / z;
  DesignReactivePair(d, given, omega, b);
}

// R, L and C from resonance figures.
void DesignResonant(Draft& d, DesignInputSet given) {
  const bool series = IsSeries(d.kind);
  Components& p = d.parts;
  const std::string kindName(KindName(d.kind));
  if (Has(given, R) && p.resistance == 0 && (given & (Q | BW))) {
    d.Refuse(std::string("with R = 0 ") + kindName + " has " +
             (series ? "an unbounded Q and no bandwidth" : "a Q of 0 and no resonance") +
             ": give R above zero");
    return;
  }
  if (std::popcount(static_cast<unsigned>(given & (R | L | C))) == 2) {
    if (Has(given, L | C)) {
      // Q or the bandwidth fixes R; L and C fix f0.
      const double characteristic = std::sqrt(p.inductance / p.capacitance);
      const double q = Has(given, Q)
                           ? d.Of(In::Q)
                           : ResonantFrequency(p.inductance, p.capacitance) / d.Of(In::BW);
      p.resistance = series ? characteristic / q : q * characteristic;
    } else if (Has(given, F0)) {  // R kept, f0 from L or C
      const double omega0 = kTwoPi * d.Of(In::F0);
      if (Has(given, L)) p.capacitance = 1 / (omega0 * omega0 * p.inductance);
      if (Has(given, C)) p.inductance = 1 / (omega0 * omega0 * p.capacitance);
    } else {  // Q with R: √(L/C) is QR in series, R/Q in parallel
      const double characteristic =
          series ? d.Of(In::Q) * p.resistance : p.resistance / d.Of(In::Q);
      const double ratio = characteristic * characteristic;  // L/C
      if (Has(given, L)) p.capacitance = p.inductance / ratio;
      if (Has(given, C)) p.inductance = p.capacitance * ratio;
    }
    return;
  }
  // Two of f0, Q and the bandwidth (BW = f0/Q), then one part.
  const double f0 = Has(given, F0) ? d.Of(In::F0) : d.Of(In::Q) * d.Of(In::BW);
  const double q = Has(given, Q) ? d.Of(In::Q) : d.Of(In::F0) / d.Of(In::BW);
  const double omega0 = kTwoPi * f0;
  if (Has(given, R)) {
    p.inductance = series ? q * p.resistance / omega0 : p.resistance / (q * omega0);
  } else if (Has(given, C)) {
    p.inductance = 1 / (omega0 * omega0 * p.capacitance);
  }
  if (!Has(given, C)) p.capacitance = 1 / (omega0 * omega0 * p.inductance);
  if (!Has(given, R)) p.resistance = series ? omega0 * p.inductance / q : q * omega0 * p.inductance;
}

// The reason a designed part cannot be built, if it cannot.
std::optional<std::string> Unbuildable(const Components& p, DesignInputSet found) {
  auto check = [](const char* name, double value, bool zeroAllowed) -> std::optional<std::string> {
    if (std::isfinite(value) && (value > 0 || (zeroAllowed && value == 0))) return std::nullopt;
    return std::string("no physical answer: ") + name + " would be " + Number(value);
  };
  if (Has(found, R)) {
    if (auto why = check("R", p.resistance, true)) return why;
  }
  if (Has(found, L)) {
    if (auto why = check("L", p.inductance, false)) return why;
  }
  if (Has(found, C)) {
    if (auto why = check("C", p.capacitance, false)) return why;
  }
  return std::nullopt;
}

}  // namespace

DesignOutcome DesignCircuit(Kind kind, const DesignGiven& given) {
  if (given.Set() & RealParts) {
    if (auto why = RealPartsRefusal(kind, given)) return {std::nullopt, *why};
    if (HasRealPartsGiven(kind, given)) return DesignWithRealParts(kind, given);
  }
  // Ideal parts (real parts given as zero change nothing).
  const DesignInputSet set = given.Set() & ~RealParts;
  const std::span<const WellPosedDesign> table = WellPosedDesigns();
  const auto row = std::find_if(table.begin(), table.end(),
                                [&](const auto& r) { return r.kind == kind && r.given == set; });
  if (row == table.end()) return {std::nullopt, NotWellPosed(kind, set)};
  for (const DesignInputInfo& info : AllDesignInputs()) {
    if (Bit(info.input) & RealParts) continue;  // checked above
    if (auto value = given[info.input]) {
      if (auto why = OutOfRange(info.input, *value)) return {std::nullopt, *why};
    }
  }
  Draft d{kind, given, {}, {}};
  if (given[In::R]) d.parts.resistance = *given[In::R];
  if (given[In::L]) d.parts.inductance = *given[In::L];
  if (given[In::C]) d.parts.capacitance = *given[In::C];
  if (!Resonates(kind)) {
    DesignTwoParts(d, set);
  } else if (Has(set, AtF)) {
    DesignAtFrequency(d, set);
  } else if (!IsRlc(kind)) {
    const double omega0 = kTwoPi * d.Of(In::F0);
    if (Has(set, L)) d.parts.capacitance = 1 / (omega0 * omega0 * d.parts.inductance);
    if (Has(set, C)) d.parts.inductance = 1 / (omega0 * omega0 * d.parts.capacitance);
  } else {
    DesignResonant(d, set);
  }
  if (!d.refusal.empty()) return {std::nullopt, d.refusal};
  if (auto why = Unbuildable(d.parts, row->found)) return {std::nullopt, *why};
  Design design{d.parts, row->found};
  design.parts.voltage = 1;
  if (given[In::F]) {
    design.parts.frequency = *given[In::F];
  } else if (Resonates(kind)) {
    design.parts.frequency = ResonantFrequency(d.parts.inductance, d.parts.capacitance);
  } else {
    design.parts.frequency = *given[In::FC];
  }
  return {design, ""};
}

std::vector<AchievedTarget> AchievedTargets(Kind kind, const DesignGiven& given,
                                            const Components& parts) {
  std::vector<AchievedTarget> achieved;
  Components at = parts;
  at.voltage = 1;
  if (given[In::F]) at.frequency = *given[In::F];
  if (!(at.frequency > 0)) at.frequency = 1;
  const bool analysable = !RefusalOf(kind, at);
  const CircuitAnalysis analysis = analysable ? Analyse(kind, at) : CircuitAnalysis{};
  auto quantity = [&](QuantityId id) {
    const Quantity& q = analysis[id];
    return analysable && q.HasValue() ? q.value : std::numeric_limits<double>::quiet_NaN();
  };
  // With real parts, the figures a bench measures (see DesignCircuit).
  const bool measured = HasRealParts(kind, parts);
  // The resistance a series RL or RC's corner sees: the whole loop's.
  const double cornerResistance =
      IsSeries(kind) && measured
          ? parts.resistance + parts.sourceResistance +
                (HasInductor(kind) ? parts.coilResistance : parts.capacitorResistance)
          : parts.resistance;
  for (const DesignInputInfo& info : AllDesignInputs()) {
    const std::optional<double> wanted = given[info.input];
    if (!wanted || !(Bit(info.input) & Targets)) continue;
    double value = 0;
    switch (info.input) {
      case In::F0:
        value = quantity(measured ? QuantityId::PeakFrequency : QuantityId::ResonantFrequency);
        break;
      case In::Q:
        value = quantity(measured ? QuantityId::LoadedQuality : QuantityId::QualityFactor);
        break;
      case In::BW:
        value = quantity(measured ? QuantityId::MeasuredBandwidth : QuantityId::Bandwidth);
        break;
      case In::FC:
        value = HasInductor(kind) ? cornerResistance / (kTwoPi * parts.inductance)
                                  : 1 / (kTwoPi * cornerResistance * parts.capacitance);
        break;
      case In::Z:
        value = quantity(QuantityId::Impedance);
        break;
      default:
        value = quantity(QuantityId::PhaseAngle);
        break;
    }
    AchievedTarget target{info.input, *wanted, value, std::nullopt};
    if (*wanted != 0 && std::isfinite(value))
      target.errorPercent = (value - *wanted) / *wanted * 100 + 0.0;  // + 0.0: no "-0"
    achieved.push_back(target);
  }
  return achieved;
}

StandardDesign ChooseStandardValues(Kind kind, const DesignGiven& given, const Design& design,
                                    StandardSeries series) {
  constexpr int kEachSide = 3;
  // The candidates of each designed part; a part that is kept (given, or a
  // designed R of zero) has only itself.
  const std::array<In, 3> partInputs = {In::R, In::L, In::C};
  std::array<std::vector<double>, 3> candidates;
  const std::array<double, 3> designed = {design.parts.resistance, design.parts.inductance,
                                          design.parts.capacitance};
  for (std::size_t k = 0; k < 3; ++k) {
    if (design.found & Bit(partInputs[k])) {
      candidates[k] = NeighbouringValues(series, designed[k], kEachSide);
    }
    if (candidates[k].empty()) candidates[k] = {designed[k]};
  }
  auto score = [](const std::vector<AchievedTarget>& achieved) {
    double sum = 0;
    for (const AchievedTarget& t : achieved) {
      const double error =
          t.target == In::PHASE ? (t.achieved - t.wanted) * kDegree : t.achieved / t.wanted - 1;
      sum += error * error;
    }
    return std::isnan(sum) ? std::numeric_limits<double>::infinity() : sum;
  };
  StandardDesign best;
  double bestScore = std::numeric_limits<double>::infinity();
  bool first = true;
  for (double r : candidates[0]) {
    for (double l : candidates[1]) {
      for (double c : candidates[2]) {
        Components parts = design.parts;
        parts.resistance = r;
        parts.inductance = l;
        parts.capacitance = c;
        if (given[In::QL] && HasInductor(kind)) parts.coilResistance = CoilResistanceOf(given, l);
        std::vector<AchievedTarget> achieved = AchievedTargets(kind, given, parts);
        const double s = score(achieved);
        if (first || s < bestScore) {
          best = {parts, std::move(achieved)};
          bestScore = s;
          first = false;
        }
      }
    }
  }
  return best;
}

}  // namespace keldrix::analysis
