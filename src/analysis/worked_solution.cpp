// The worked solution of each kind, step by step in the analysis's order:
// the reactances; a series circuit's impedance, current and drops, or a
// parallel circuit's branch admittances, currents and impedance; the
// powers; the resonance; with real parts the measured resonance too.
#include "analysis/worked_solution.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "analysis/engineering_text.h"
#include "analysis/phasor_math.h"

namespace keldrix::analysis {
namespace {

// "(zero impedance)": a fault named where the result would be.
std::string Bracketed(std::string_view text) {
  std::string out(1, '(');
  out += text;
  out += ')';
  return out;
}

// "√(1 + ζ²)": a template names an input or an earlier step in braces,
// {R} or {Re Z}; the step's formula shows the names, its substitution the
// numbers as those steps show them.
class Writer {
 public:
  Writer(const CircuitAnalysis& a, int digits) : a_(a), digits_(digits) {}

  void Input(std::string_view symbol, double value, std::string_view unit) {
    Know(symbol, Shown(value, unit));
  }

  // A step of the report's quantity `id`, when the circuit has it.
  void Step(QuantityId id, std::string_view symbol, std::string_view formula) {
    const Quantity& q = a_[id];
    if (!q.applies) return;
    WorkedStep step = Started(symbol, InfoOf(id).name, InfoOf(id).unit, formula);
    step.quantity = id;
    Finish(step, q.HasValue() ? std::optional<double>(q.value) : std::nullopt, q.fault);
  }

  // A step whose value the circuit's shape or a search gives: words, and
  // nothing to put in.
  void Found(QuantityId id, std::string_view symbol, std::string_view words) {
    const Quantity& q = a_[id];
    if (!q.applies) return;
    WorkedStep step = Started(symbol, InfoOf(id).name, InfoOf(id).unit, "");
    step.formula = words;
    step.quantity = id;
    Finish(step, q.HasValue() ? std::optional<double>(q.value) : std::nullopt, q.fault);
  }

  // A working value the analysis kept on its way (none where it kept none).
  void Working(std::string_view symbol, std::string_view name, std::optional<double> value,
               std::string_view formula) {
    WorkedStep step = Started(symbol, name, "S", formula);
    const bool finite = value && std::isfinite(*value);
    Finish(step, finite ? value : std::nullopt, finite ? Fault::None : Fault::Unbounded);
  }

  std::vector<WorkedStep> steps;

 private:
  std::string Shown(double value, std::string_view unit) const {
    return FormatEngineering(value, digits_, unit);
  }

  // Kept out of line: called from every step, it is the bulk of the code.
  [[gnu::noinline]] WorkedStep Started(std::string_view symbol, std::string_view name,
                                       std::string_view unit, std::string_view formula) const {
    WorkedStep step;
    step.symbol = symbol;
    step.name = name;
    step.unit = unit;
    step.formula = Filled(formula, false).value_or("");
    step.substituted = Filled(formula, true).value_or("");
    return step;
  }

  void Finish(WorkedStep& step, std::optional<double> value, Fault fault) {
    if (value) {
      step.value = *value;
      step.fault = Fault::None;
      step.shown = Shown(*value, step.unit);
      Know(step.symbol, step.shown);
      if (step.quantity == QuantityId::PowerFactor) step.remark = SenseName(a_.sense);
      if (step.quantity == QuantityId::DampingRatio && a_.regime) {
        step.remark = RegimeName(*a_.regime);
      }
    } else {
      step.fault = fault == Fault::None ? Fault::Unbounded : fault;
      step.shown = Bracketed(FaultName(step.fault));
      Know(step.symbol, std::nullopt);
    }
    steps.push_back(std::move(step));
  }

  // The template with its names (numbers == false) or its numbers put in;
  // nullopt when a name has no number. A number is bracketed where it is
  // squared, or negative after an operator, so that the text reads as it
  // is meant: (−96.32 Ω)².
  std::optional<std::string> Filled(std::string_view formula, bool numbers) const {
    std::string out;
    for (std::size_t at = 0; at < formula.size();) {
      const std::size_t open = formula.find('{', at);
      if (open == std::string_view::npos) {
        out += formula.substr(at);
        break;
      }
      out += formula.substr(at, open - at);
      const std::size_t close = formula.find('}', open);
      const std::string name(formula.substr(open + 1, close - open - 1));
      at = close + 1;
      const bool squared = formula.substr(at).starts_with("²");
      std::string text = name;
      bool bracket = squared && name.find(' ') != std::string::npos;
      if (numbers) {
        const std::optional<std::string> found = Known(name);
        if (!found) return std::nullopt;
        text = *found;
        const bool afterOperator = !out.empty() && out.back() != '(';
        bracket = squared || (text.starts_with('-') && afterOperator);
      }
      out += bracket ? "(" + text + ")" : text;
    }
    return out;
  }

  // What each name shows, or nothing where it has no number.
  void Know(std::string_view name, std::optional<std::string> shown) {
    for (auto& [known, text] : known_) {
      if (known == name) {
        text = std::move(shown);
        return;
      }
    }
    known_.emplace_back(std::string(name), std::move(shown));
  }
  std::optional<std::string> Known(std::string_view name) const {
    for (const auto& [known, text] : known_) {
      if (known == name) return text;
    }
    return std::nullopt;
  }

  const CircuitAnalysis& a_;
  int digits_;
  std::vector<std::pair<std::string, std::optional<std::string>>> known_;
};

// A part of a kept working value, or none where the analysis kept none.
std::optional<double> Part(const std::optional<std::complex<double>>& z,
                           double (*part)(std::complex<double>)) {
  if (!z) return std::nullopt;
  return part(*z);
}
double RealPart(std::complex<double> z) {
  return z.real();
}
double ImaginaryPart(std::complex<double> z) {
  return z.imag();
}
double NegatedImaginaryPart(std::complex<double> z) {
  return -z.imag();
}

// Which way a purely reactive impedance points.
const char* RightAngle(double imaginary) {
  return imaginary > 0 ? "90°, since Re Z = 0 and Im Z is positive"
                       : "−90°, since Re Z = 0 and Im Z is negative";
}

// φ from Re Z and Im Z: arctan where Re Z is above zero, a right angle where it is zero.
void PhaseAngle(Writer& w, const CircuitAnalysis& a) {
  const Quantity& re = a[QuantityId::ImpedanceReal];
  const Quantity& im = a[QuantityId::ImpedanceImaginary];
  if (re.HasValue() && re.value == 0 && im.HasValue() && im.value != 0) {
    w.Found(QuantityId::PhaseAngle, "φ", RightAngle(im.value));
  } else {
    w.Step(QuantityId::PhaseAngle, "φ", "arctan({Im Z} / {Re Z})");
  }
  w.Step(QuantityId::PowerFactor, "PF", "{Re Z} / {|Z|}");
}

// "{R} + {DCR} + {ESR}" of the terms that are there; "0" for none.
std::string Sum(const std::vector<std::string>& terms) {
  if (terms.empty()) return "0";
  std::string sum;
  for (const std::string& term : terms) sum += (sum.empty() ? "" : " + ") + term;
  return sum;
}

void Reactances(Writer& w, Kind kind) {
  if (HasInductor(kind)) w.Step(QuantityId::InductiveReactance, "XL", "2π × {F} × {L}");
  if (HasCapacitor(kind)) w.Step(QuantityId::CapacitiveReactance, "XC", "1 / (2π × {F} × {C})");
}

// |Z|, its angle and the power factor from Re Z and Im Z.
void ImpedanceFromParts(Writer& w, const CircuitAnalysis& a) {
  w.Step(QuantityId::Impedance, "|Z|", "√({Re Z}² + {Im Z}²)");
  PhaseAngle(w, a);
}

void Series(Writer& w, const CircuitAnalysis& a) {
  const Kind kind = a.kind;
  const Components& p = a.parts;
  const bool real = HasRealParts(kind, p);
  const bool dcr = real && HasInductor(kind) && p.coilResistance != 0;
  const bool esr = real && HasCapacitor(kind) && p.capacitorResistance != 0;
  const bool rs = real && p.sourceResistance != 0;
  std::vector<std::string> resistances;
  if (HasResistor(kind)) resistances.push_back("{R}");
  if (dcr) resistances.push_back("{DCR}");
  if (esr) resistances.push_back("{ESR}");
  w.Step(QuantityId::ImpedanceReal, "Re Z", Sum(resistances));
  w.Step(QuantityId::ImpedanceImaginary, "Im Z",
         HasInductor(kind) && HasCapacitor(kind) ? "{XL} − {XC}"
         : HasInductor(kind)                     ? "{XL}"
                                                 : "−{XC}");
  ImpedanceFromParts(w, a);
  w.Step(QuantityId::TotalCurrent, "I", rs ? "{V} / √(({RS} + {Re Z})² + {Im Z}²)" : "{V} / {|Z|}");
  w.Step(QuantityId::TerminalVoltage, "VT", "{I} × {|Z|}");
  w.Step(QuantityId::ResistorVoltage, "VR", "{I} × {R}");
  w.Step(QuantityId::InductorVoltage, "VL", dcr ? "{I} × √({DCR}² + {XL}²)" : "{I} × {XL}");
  w.Step(QuantityId::CapacitorVoltage, "VC", esr ? "{I} × √({ESR}² + {XC}²)" : "{I} × {XC}");
  w.Step(QuantityId::TruePower, "P", "{I}² × {Re Z}");
  w.Step(QuantityId::ResistorPower, "PR", "{I}² × {R}");
  w.Step(QuantityId::CoilPower, "PDCR", "{I}² × {DCR}");
  w.Step(QuantityId::CapacitorPower, "PESR", "{I}² × {ESR}");
  w.Step(QuantityId::SourcePower, "PRS", "{I}² × {RS}");
  w.Step(QuantityId::GeneratedPower, "PG", "{I}² × ({RS} + {Re Z})");
  w.Step(QuantityId::ReactivePower, "Q", "{I}² × {Im Z}");
  w.Step(QuantityId::ApparentPower, "S", rs ? "{VT} × {I}" : "{V} × {I}");
}

// A parallel circuit whose R is zero: the short takes the source's current.
void ParallelShorted(Writer& w, const CircuitAnalysis& a, const WorkingValues& working) {
  const Kind kind = a.kind;
  const Components& p = a.parts;
  const bool rs = HasRealParts(kind, p) && p.sourceResistance != 0;
  const char* shorted =
      rs ? "0, since R = 0 shorts the source's terminals" : "0, since R = 0 shorts the source";
  w.Found(QuantityId::ImpedanceReal, "Re Z", shorted);
  w.Found(QuantityId::ImpedanceImaginary, "Im Z", shorted);
  w.Found(QuantityId::Impedance, "|Z|", shorted);
  w.Found(QuantityId::PhaseAngle, "φ", "none, since |Z| = 0");
  w.Found(QuantityId::PowerFactor, "PF", "none, since |Z| = 0");
  if (rs) {
    w.Step(QuantityId::TotalCurrent, "I", "{V} / {RS}");
    w.Found(QuantityId::TerminalVoltage, "VT", shorted);
    w.Step(QuantityId::ResistorCurrent, "IR", "{V} / {RS}");
    for (const auto& [id, symbol] : {std::pair{QuantityId::InductorCurrent, "IL"},
                                     {QuantityId::CapacitorCurrent, "IC"},
                                     {QuantityId::TruePower, "P"},
                                     {QuantityId::ResistorPower, "PR"},
                                     {QuantityId::CoilPower, "PDCR"},
                                     {QuantityId::CapacitorPower, "PESR"}}) {
      w.Found(id, symbol, "0, since the short leaves the terminals no voltage");
    }
    w.Step(QuantityId::SourcePower, "PRS", "{V}² / {RS}");
    w.Step(QuantityId::GeneratedPower, "PG", "{V}² / {RS}");
    w.Found(QuantityId::ReactivePower, "Q", "0, since the short leaves the terminals no voltage");
    w.Found(QuantityId::ApparentPower, "S", "0, since the short leaves the terminals no voltage");
    return;
  }
  // Without RS the source's V is still across the coil's and the capacitor's branches.
  const auto& yl = working[Working::CoilAdmittance];
  const auto& yc = working[Working::CapacitorAdmittance];
  if (HasInductor(kind)) {
    w.Working("BL", "coil's susceptance", Part(yl, NegatedImaginaryPart),
              p.coilResistance != 0 ? "{XL} / ({DCR}² + {XL}²)" : "1 / {XL}");
    if (p.coilResistance != 0) {
      w.Working("GL", "coil's conductance", Part(yl, RealPart), "{DCR} / ({DCR}² + {XL}²)");
    }
    w.Step(QuantityId::InductorCurrent, "IL",
           p.coilResistance != 0 ? "{V} × √({GL}² + {BL}²)" : "{V} × {BL}");
  }
  if (HasCapacitor(kind)) {
    w.Working("BC", "capacitor's susceptance", Part(yc, ImaginaryPart),
              p.capacitorResistance != 0 ? "{XC} / ({ESR}² + {XC}²)" : "1 / {XC}");
    if (p.capacitorResistance != 0) {
      w.Working("GC", "capacitor's conductance", Part(yc, RealPart), "{ESR} / ({ESR}² + {XC}²)");
    }
    w.Step(QuantityId::CapacitorCurrent, "IC",
           p.capacitorResistance != 0 ? "{V} × √({GC}² + {BC}²)" : "{V} × {BC}");
  }
  w.Step(QuantityId::CoilPower, "PDCR", "{IL}² × {DCR}");
  w.Step(QuantityId::CapacitorPower, "PESR", "{IC}² × {ESR}");
  const char* noBound = "none, since R = 0 shorts the source";
  w.Found(QuantityId::TotalCurrent, "I", noBound);
  w.Found(QuantityId::ResistorCurrent, "IR", noBound);
  w.Found(QuantityId::TruePower, "P", noBound);
  w.Found(QuantityId::ResistorPower, "PR", noBound);
  w.Found(QuantityId::ReactivePower, "Q", noBound);
  w.Found(QuantityId::ApparentPower, "S", noBound);
}

void Parallel(Writer& w, const CircuitAnalysis& a, const WorkingValues& working) {
  const Kind kind = a.kind;
  const Components& p = a.parts;
  if (HasResistor(kind) && p.resistance == 0) {
    ParallelShorted(w, a, working);
    return;
  }
  const bool real = HasRealParts(kind, p);
  const bool dcr = real && HasInductor(kind) && p.coilResistance != 0;
  const bool esr = real && HasCapacitor(kind) && p.capacitorResistance != 0;
  const bool rs = real && p.sourceResistance != 0;
  // The admittance of each branch, then of all together.
  if (HasResistor(kind)) {
    w.Working("G", "resistor's conductance", Part(working[Working::Conductance], RealPart),
              "1 / {R}");
  }
  std::vector<std::string> conductances, susceptances;
  if (HasResistor(kind)) conductances.push_back("{G}");
  const auto& yl = working[Working::CoilAdmittance];
  const auto& yc = working[Working::CapacitorAdmittance];
  const auto& y = working[Working::Admittance];
  if (HasInductor(kind)) {
    if (dcr) {
      w.Working("GL", "coil's conductance", Part(yl, RealPart), "{DCR} / ({DCR}² + {XL}²)");
      conductances.push_back("{GL}");
    }
    w.Working("BL", "coil's susceptance", Part(yl, NegatedImaginaryPart),
              dcr ? "{XL} / ({DCR}² + {XL}²)" : "1 / {XL}");
  }
  if (HasCapacitor(kind)) {
    if (esr) {
      w.Working("GC", "capacitor's conductance", Part(yc, RealPart), "{ESR} / ({ESR}² + {XC}²)");
      conductances.push_back("{GC}");
    }
    w.Working("BC", "capacitor's susceptance", Part(yc, ImaginaryPart),
              esr ? "{XC} / ({ESR}² + {XC}²)" : "1 / {XC}");
  }
  w.Working("Re Y", "admittance, real part", Part(y, RealPart), Sum(conductances));
  const std::string net = HasInductor(kind) && HasCapacitor(kind) ? "{BC} − {BL}"
                          : HasInductor(kind)                     ? "−{BL}"
                                                                  : "{BC}";
  w.Working("Im Y", "admittance, imaginary part", Part(y, ImaginaryPart), net);
  w.Working("|Y|", "admittance", Part(y, Magnitude), "√({Re Y}² + {Im Y}²)");

  // The impedance is the admittance's reciprocal.
  w.Step(QuantityId::Impedance, "|Z|", "1 / {|Y|}");
  w.Step(QuantityId::ImpedanceReal, "Re Z", "{Re Y} / {|Y|}²");
  w.Step(QuantityId::ImpedanceImaginary, "Im Z", "−{Im Y} / {|Y|}²");
  PhaseAngle(w, a);

  // The currents: the source's, then each branch's at the terminals' voltage.
  const std::string vt = rs ? "{VT}" : "{V}";
  if (rs) {
    w.Step(QuantityId::TotalCurrent, "I", "{V} / √(({RS} + {Re Z})² + {Im Z}²)");
    w.Step(QuantityId::TerminalVoltage, "VT", "{I} × {|Z|}");
  } else {
    w.Step(QuantityId::TotalCurrent, "I", "{V} × {|Y|}");
  }
  w.Step(QuantityId::ResistorCurrent, "IR", vt + " × {G}");
  w.Step(QuantityId::InductorCurrent, "IL", dcr ? vt + " × √({GL}² + {BL}²)" : vt + " × {BL}");
  w.Step(QuantityId::CapacitorCurrent, "IC", esr ? vt + " × √({GC}² + {BC}²)" : vt + " × {BC}");

  // The powers.
  w.Step(QuantityId::TruePower, "P", vt + "² × {Re Y}");
  w.Step(QuantityId::ResistorPower, "PR", vt + "² × {G}");
  w.Step(QuantityId::CoilPower, "PDCR", "{IL}² × {DCR}");
  w.Step(QuantityId::CapacitorPower, "PESR", "{IC}² × {ESR}");
  w.Step(QuantityId::SourcePower, "PRS", "{I}² × {RS}");
  w.Step(QuantityId::GeneratedPower, "PG", "{P} + {PRS}");
  const std::string reactive = HasInductor(kind) && HasCapacitor(kind) ? "({BL} − {BC})"
                               : HasInductor(kind)                     ? "{BL}"
                                                                       : "−{BC}";
  w.Step(QuantityId::ReactivePower, "Q", vt + "² × " + reactive);
  w.Step(QuantityId::ApparentPower, "S", rs ? "{VT} × {I}" : "{V} × {I}");
}

// The ideal parts' resonance, from R, L and C alone.
void Resonance(Writer& w, Kind kind) {
  if (!Resonates(kind)) return;
  w.Step(QuantityId::ResonantFrequency, "F0", "1 / (2π × √({L} × {C}))");
  if (!IsRlc(kind)) return;
  if (IsSeries(kind)) {
    w.Step(QuantityId::QualityFactor, "QF", "√({L} / {C}) / {R}");
    w.Step(QuantityId::DampingRatio, "ζ", "{R} / (2 × √({L} / {C}))");
  } else {
    w.Step(QuantityId::QualityFactor, "QF", "{R} / √({L} / {C})");
    w.Step(QuantityId::DampingRatio, "ζ", "√({L} / {C}) / (2 × {R})");
  }
  w.Step(QuantityId::LowerHalfPower, "F1", "{F0} / (√(1 + {ζ}²) + {ζ})");
  w.Step(QuantityId::UpperHalfPower, "F2", "{F0} × (√(1 + {ζ}²) + {ζ})");
  w.Step(QuantityId::Bandwidth, "BW", IsSeries(kind) ? "{R} / (2π × {L})" : "1 / (2π × {R} × {C})");
}

// The resonance as a bench measures it: each point found by a search on
// the circuit's response (measured_resonance.h).
void MeasuredResonance(Writer& w, Kind kind) {
  if (!Resonates(kind)) return;
  w.Found(QuantityId::ZeroPhaseFrequency, "FZ",
          "the frequency at which Im Z = 0, found by a search over F");
  w.Found(QuantityId::PeakFrequency, "FP",
          IsSeries(kind) ? "the frequency at which I is greatest, found by a search over F"
                         : "the frequency at which |Z| is greatest, found by a search over F");
  w.Step(QuantityId::CoilQuality, "QL", "2π × {FP} × {L} / {DCR}");
  w.Found(QuantityId::MeasuredLowerHalfPower, "F1M",
          "the frequency below FP at which the peak is 3 dB down, found by a search");
  w.Found(QuantityId::MeasuredUpperHalfPower, "F2M",
          "the frequency above FP at which the peak is 3 dB down, found by a search");
  w.Step(QuantityId::MeasuredBandwidth, "BWM", "{F2M} − {F1M}");
  w.Step(QuantityId::LoadedQuality, "QM", "{FP} / {BWM}");
}

}  // namespace

std::vector<WorkedStep> WorkedSolution(const CircuitAnalysis& solved, const WorkingValues& working,
                                       int digits) {
  const Kind kind = solved.kind;
  const Components& p = solved.parts;
  Writer w(solved, digits);
  if (HasResistor(kind)) w.Input("R", p.resistance, "Ω");
  if (HasInductor(kind)) w.Input("L", p.inductance, "H");
  if (HasCapacitor(kind)) w.Input("C", p.capacitance, "F");
  w.Input("V", p.voltage, "V");
  w.Input("F", p.frequency, "Hz");
  w.Input("DCR", p.coilResistance, "Ω");
  w.Input("ESR", p.capacitorResistance, "Ω");
  w.Input("RS", p.sourceResistance, "Ω");
  Reactances(w, kind);
  if (IsSeries(kind)) {
    Series(w, solved);
  } else {
    Parallel(w, solved, working);
  }
  Resonance(w, kind);
  if (HasRealParts(kind, p)) MeasuredResonance(w, kind);
  return std::move(w.steps);
}

}  // namespace keldrix::analysis
