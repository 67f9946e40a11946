// A solved circuit's phasors gathered for a diagram, in drawing order.
#include "analysis/circuit_phasors.h"

#include "analysis/phasor_math.h"

namespace keldrix::analysis {
namespace {

constexpr double kDegreesPerRadian = 180 / 3.141592653589793238462643383279;

// Key, symbol and name are kept as views, so their characters must outlive the phasor. The
// quantity field stays empty here.
CircuitPhasor Make(PhasorRole role, std::string_view key, std::string_view symbol,
                   std::string_view name, bool voltage, std::complex<double> value) {
  CircuitPhasor p;
  p.role = role;
  p.key = key;
  p.symbol = symbol;
  p.name = name;
  p.voltage = voltage;
  p.value = value;
  // Set before the angle, because the zero-length test below reads it.
  p.magnitude = Magnitude(value);
  // A phasor of length zero has no direction; 0° rather than arg's
  // sign-dependent ±0 or ±180 of a signed zero.
  p.degrees = p.magnitude == 0 ? 0 : Angle(value) * kDegreesPerRadian;
  return p;
}

// The phasor of a quantity of the report: the very value the analysis
// took the quantity's number from.
CircuitPhasor OfQuantity(const CircuitAnalysis& analysis, PhasorRole role, QuantityId id) {
  const QuantityInfo& info = InfoOf(id);
  // A quantity without a phasor becomes 0 + 0i, which Make turns into magnitude 0 at 0°.
  CircuitPhasor p = Make(role, info.key, info.symbol, info.name, info.unit == "V",
                         analysis.Phasor(id).value_or(std::complex<double>{}));
  p.quantity = id;
  return p;
}

}  // namespace

// Returns the first match in drawing order, or null when there is none. An empty symbol matches on
// role alone, so asking for Drop in a series circuit with a resistor gives the resistor's. The
// pointer refers into the vector and lasts only until that changes or is destroyed.
const CircuitPhasor* CircuitPhasors::Find(PhasorRole role, std::string_view symbol) const {
  for (const CircuitPhasor& p : phasors) {
    if (p.role == role && (symbol.empty() || p.symbol == symbol)) return &p;
  }
  return nullptr;
}

PhasorsOutcome PhasorsOf(const CircuitAnalysis& analysis) {
  const Kind kind = analysis.kind;
  const Components& parts = analysis.parts;
  PhasorsOutcome outcome;
  const Quantity& current = analysis[QuantityId::TotalCurrent];
  // Tested before the loop below, which would otherwise report this fault in its general "has no
  // value" wording.
  if (current.fault == Fault::ZeroImpedance) {
    outcome.refusal = IsSeries(kind) ? "the current has no bound: the circuit's impedance is zero"
                                     : "the current has no bound: a resistance of zero shorts "
                                       "the source";
    return outcome;
  }
  const bool series = IsSeries(kind);
  // Every phasor of the diagram needs its number: a chain with one left
  // out would not close.
  for (const QuantityId id :
       {QuantityId::TotalCurrent, QuantityId::TerminalVoltage,
        series ? QuantityId::ResistorVoltage : QuantityId::ResistorCurrent,
        series ? QuantityId::InductorVoltage : QuantityId::InductorCurrent,
        series ? QuantityId::CapacitorVoltage : QuantityId::CapacitorCurrent}) {
    const Quantity& q = analysis[id];
    // The list names all three parts whatever the kind, so a quantity that does not apply is
    // passed over, not refused.
    if (q.applies && !q.HasValue()) {
      outcome.refusal = std::string(InfoOf(id).symbol) + " has no value (" +
                        std::string(FaultName(q.fault)) + ")";
      return outcome;
    }
  }
  CircuitPhasors result;
  result.kind = kind;
  std::vector<CircuitPhasor>& list = result.phasors;
  list.push_back(Make(PhasorRole::Source, "sourceVoltage", "V", "source voltage", true,
                      std::complex<double>{parts.voltage, 0}));
  // Dereferenced without a test: this relies on the total current having a phasor once the loop
  // above has passed.
  const std::complex<double> i = *analysis.Phasor(QuantityId::TotalCurrent);
  // After that loop, a terminal voltage without a value can only be one that does not apply, so
  // both phasors are left out together. With V = 10, RS = 1 and a current of 2∠0°, the drop is 2
  // and the terminal voltage 8.
  if (analysis[QuantityId::TerminalVoltage].HasValue()) {
    list.push_back(Make(PhasorRole::SourceDrop, "sourceResistanceVoltage", "VRS",
                        "voltage across RS", true, i * parts.sourceResistance));
    list.push_back(OfQuantity(analysis, PhasorRole::Terminal, QuantityId::TerminalVoltage));
  }
  list.push_back(OfQuantity(analysis, PhasorRole::Current, QuantityId::TotalCurrent));
  const PhasorRole role = series ? PhasorRole::Drop : PhasorRole::BranchCurrent;
  const auto add = [&](bool has, QuantityId seriesId, QuantityId parallelId) {
    if (!has) return;
    list.push_back(OfQuantity(analysis, role, series ? seriesId : parallelId));
  };
  // The order of these three calls is the drawing order of the parts.
  add(HasResistor(kind), QuantityId::ResistorVoltage, QuantityId::ResistorCurrent);
  add(HasInductor(kind), QuantityId::InductorVoltage, QuantityId::InductorCurrent);
  add(HasCapacitor(kind), QuantityId::CapacitorVoltage, QuantityId::CapacitorCurrent);
  // The list refers into result, so nothing may be added through it after this move.
  outcome.phasors = std::move(result);
  return outcome;
}

}  // namespace keldrix::analysis
