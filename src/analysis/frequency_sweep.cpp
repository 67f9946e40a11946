// Sweep ranges, the swept value, and transfer ratios from the phasors.
#include "analysis/frequency_sweep.h"

#include <cctype>
#include <cmath>
#include <complex>

#include "analysis/phasor_math.h"

namespace keldrix::analysis {
namespace {

// Turns a range over one circuit input into values to analyse, and an analysis into a gain and
// phase. RangeRefusal judges a range, SweptValueAt gives the value at each index, WithSwept puts
// it into a copy of the parts, and TransferOf divides one phasor by its reference. Names, units
// and symbols come from a single constant table looked up by enumerator. Nothing is remembered
// between calls, and the functions that step along an axis do not check its ends themselves.
constexpr double kDegreesPerRadian = 180 / 3.141592653589793238462643383279;

struct SweptInfo {
  Swept swept;
  std::string_view key, unit, symbol;
};

// The rows must stand in the order of the Swept enumerators, because InfoOf uses the enumerator's
// value as the index. Symbols must be in upper case, because SweptOfSymbol raises only the typed
// text. "F" is both the symbol of the frequency and the unit of the capacitance, so the two
// columns must not be mixed.
constexpr std::array<SweptInfo, 8> kSwept = {{
    {Swept::Frequency, "frequency", "Hz", "F"},
    {Swept::Resistance, "resistance", "Ω", "R"},
    {Swept::Inductance, "inductance", "H", "L"},
    {Swept::Capacitance, "capacitance", "F", "C"},
    {Swept::Voltage, "voltage", "V", "V"},
    {Swept::CoilResistance, "coilResistance", "Ω", "DCR"},
    {Swept::CapacitorResistance, "capacitorResistance", "Ω", "ESR"},
    {Swept::SourceResistance, "sourceResistance", "Ω", "RS"},
}};

const SweptInfo& InfoOf(Swept swept) {
  return kSwept[static_cast<std::size_t>(swept)];
}

// The reference a transfer ratio is taken against.
std::optional<std::complex<double>> ReferenceOf(const CircuitAnalysis& a, Fault& fault) {
  // The source voltage is taken as real, at angle zero, so a series kind's phases are measured
  // from the source.
  if (IsSeries(a.kind)) return std::complex<double>{a.parts.voltage, 0};
  const auto current = a.Phasor(QuantityId::TotalCurrent);
  // The fault is written only when the total current has no phasor; otherwise the caller's value
  // stays as it was.
  if (!current) fault = a[QuantityId::TotalCurrent].fault;
  return current;
}

}  // namespace

std::string_view SweptKey(Swept swept) {
  return InfoOf(swept).key;
}

std::string_view SweptUnit(Swept swept) {
  return InfoOf(swept).unit;
}

Unit SweptValueUnit(Swept swept) {
  return UnitOfSymbol(SweptUnit(swept)).value_or(Unit::None);
}

std::string_view SweptSymbol(Swept swept) {
  return InfoOf(swept).symbol;
}

std::optional<Swept> SweptOfSymbol(std::string_view symbol) {
  for (const SweptInfo& info : kSwept) {
    bool same = info.symbol.size() == symbol.size();
    for (std::size_t k = 0; same && k < symbol.size(); ++k) {
      // The cast keeps bytes above 127 from reaching toupper as negative values, which would be
      // undefined. Lengths were compared first, so "r" finds R and never RS.
      same = std::toupper(static_cast<unsigned char>(symbol[k])) == info.symbol[k];
    }
    if (same) return info.swept;
  }
  return std::nullopt;
}

bool KindHas(Kind kind, Swept swept) {
  switch (swept) {
    case Swept::Resistance:
      return HasResistor(kind);
    case Swept::Inductance:
      return HasInductor(kind);
    case Swept::Capacitance:
      return HasCapacitor(kind);
    case Swept::CoilResistance:
      return HasInductor(kind);
    case Swept::CapacitorResistance:
      return HasCapacitor(kind);
    case Swept::Frequency:
    case Swept::Voltage:
    case Swept::SourceResistance:
      break;
  }
  return true;
}

// The parts are taken by value, so the caller's circuit keeps its own figure and one base circuit
// can serve every point.
Components WithSwept(Components parts, Swept swept, double value) {
  switch (swept) {
    case Swept::Frequency:
      parts.frequency = value;
      break;
    case Swept::Resistance:
      parts.resistance = value;
      break;
    case Swept::Inductance:
      parts.inductance = value;
      break;
    case Swept::Capacitance:
      parts.capacitance = value;
      break;
    case Swept::Voltage:
      parts.voltage = value;
      break;
    case Swept::CoilResistance:
      parts.coilResistance = value;
      break;
    case Swept::CapacitorResistance:
      parts.capacitorResistance = value;
      break;
    case Swept::SourceResistance:
      parts.sourceResistance = value;
      break;
  }
  return parts;
}

double SweptValueOf(const Components& parts, Swept swept) {
  switch (swept) {
    case Swept::Resistance:
      return parts.resistance;
    case Swept::Inductance:
      return parts.inductance;
    case Swept::Capacitance:
      return parts.capacitance;
    case Swept::Voltage:
      return parts.voltage;
    case Swept::CoilResistance:
      return parts.coilResistance;
    case Swept::CapacitorResistance:
      return parts.capacitorResistance;
    case Swept::SourceResistance:
      return parts.sourceResistance;
    case Swept::Frequency:
      break;
  }
  return parts.frequency;
}

std::optional<std::string> RangeRefusal(Swept swept, const SweepRange& range) {
  // Finiteness comes first, so that the comparisons below never meet a NaN. Once from is known to
  // be below to, checking the sign of from covers both ends.
  if (!std::isfinite(range.from) || !std::isfinite(range.to)) return "the ends must be finite";
  if (!(range.from < range.to)) return "--from must be below --to";
  const bool mustBePositive =
      swept == Swept::Frequency || swept == Swept::Inductance || swept == Swept::Capacitance;
  if (mustBePositive && !(range.from > 0)) {
    return "the " + std::string(SweptKey(swept)) + " must be above zero";
  }
  if (range.spacing == Spacing::Logarithmic && !(range.from > 0)) {
    return "a logarithmic sweep needs ends above zero (or use --linear)";
  }
  // Only a linear range of a resistance or the voltage can still be negative here. Such a range
  // may start at 0, which a logarithmic one may not.
  if (range.from < 0) return "the " + std::string(SweptKey(swept)) + " must be at least zero";
  if (range.points < 2) return "a sweep needs at least 2 points";
  return std::nullopt;
}

namespace {

// The decades from `from` to `to`. Their ratio overflows when the ends lie
// more than about 308 decades apart (1n to 1e300); the logarithms do not.
double DecadesBetween(double from, double to) {
  const double ratio = to / from;
  return std::isfinite(ratio) ? std::log10(ratio) : std::log10(to) - std::log10(from);
}

}  // namespace

// From 10 to 1000, the value 100 has a logarithmic share of 1/2 = 0.5. Values outside the ends
// give shares below 0 or above 1; equal ends would divide by zero.
double AxisShare(double from, double to, Spacing spacing, double value) {
  if (spacing == Spacing::Linear) return (value - from) / (to - from);
  return DecadesBetween(from, value) / DecadesBetween(from, to);
}

// In powers of ten, so that a sweep over whole decades lands exactly on
// them (10^1 is exactly 10; e^(ln 10) is not).
double ValueAtShare(double from, double to, Spacing spacing, double share) {
  if (spacing == Spacing::Linear) return from + (to - from) * share;
  const double ratio = to / from;
  // From 10 to 1000 at share 0.5: the ratio 100 has logarithm 2, half of it is 1, and 10 · 10^1 =
  // 100.
  if (std::isfinite(ratio)) return from * std::pow(10.0, std::log10(ratio) * share);
  // When the ratio overflows, the exponents are added instead: 1e-9 to 1e300 at share 0.5 gives
  // 10^(−9 + 154.5).
  return std::pow(10.0, std::log10(from) + DecadesBetween(from, to) * share);
}

double SweptValueAt(const SweepRange& range, int index) {
  // Both ends are returned as given, so rounding cannot shift them, and indexes outside the range
  // clamp to them. The division below is thus reached only with three points or more.
  if (index <= 0) return range.from;
  if (index >= range.points - 1) return range.to;
  return ValueAtShare(range.from, range.to, range.spacing,
                      static_cast<double>(index) / (range.points - 1));
}

bool HasTransfer(Kind kind, QuantityId id) {
  switch (id) {
    case QuantityId::ResistorVoltage:
    case QuantityId::InductorVoltage:
    case QuantityId::CapacitorVoltage:
    case QuantityId::ResistorCurrent:
    case QuantityId::InductorCurrent:
    case QuantityId::CapacitorCurrent:
      return Applies(kind, id);
    default:
      return false;
  }
}

Transfer TransferOf(const CircuitAnalysis& analysis, QuantityId id) {
  Transfer transfer;
  if (!HasTransfer(analysis.kind, id)) {
    transfer.fault = Fault::Unbounded;
    return transfer;
  }
  // The ratio is the same for every source voltage; a source of 0 V has
  // only zero phasors, so its ratio is taken on a source of 1 V.
  if (analysis.parts.voltage == 0) {
    // The copy has a voltage of 1, so the call below cannot come back to this branch.
    Components unit = analysis.parts;
    unit.voltage = 1;
    return TransferOf(Analyse(analysis.kind, unit), id);
  }
  const auto reference = ReferenceOf(analysis, transfer.fault);
  const auto phasor = analysis.Phasor(id);
  if (!reference || !phasor) {
    // A fault of the reference takes precedence; the quantity's own fault is used only when
    // ReferenceOf reported none.
    if (transfer.fault == Fault::None) transfer.fault = analysis[id].fault;
    return transfer;
  }
  const std::complex<double> ratio = Quotient(*phasor, *reference);
  const double magnitude = Magnitude(ratio);
  if (!(magnitude > 0) || !std::isfinite(magnitude)) {
    transfer.fault = Fault::Unbounded;  // no finite gain in decibels
    // A zero ratio gives −infinity and an infinite one +infinity, while degrees keeps its default
    // of 0.
    transfer.decibels = magnitude > 0 ? HUGE_VAL : -HUGE_VAL;
    return transfer;
  }
  // A ratio of −0.1j, for example, gives −20 dB and −90 degrees.
  transfer.decibels = 20 * std::log10(magnitude);
  transfer.degrees = Angle(ratio) * kDegreesPerRadian;
  return transfer;
}

}  // namespace keldrix::analysis
