// The quantity table and the kinds each quantity applies to.
#include "analysis/quantity.h"

#include "analysis/ignoring_case.h"

namespace keldrix::analysis {
namespace {

// Holds one fixed row per quantity and answers from it by id, by name or as a whole; separate
// switches decide which quantities a circuit kind reports. The row order is part of the contract:
// InfoOf indexes the table with the enum's numeric value, so each row must stand at its id's
// position in QuantityId, which is also the report order. A quantity added to the enum needs its
// row here at the same place, and a decision in Applies and MayApplyWithRealParts, whose defaults
// otherwise decide for it.
constexpr std::array<QuantityInfo, kQuantityCount> kQuantities = {{
    {QuantityId::InductiveReactance, "inductiveReactance", "XL", "Ω", "inductive reactance"},
    {QuantityId::CapacitiveReactance, "capacitiveReactance", "XC", "Ω", "capacitive reactance"},
    {QuantityId::Impedance, "impedance", "Z", "Ω", "impedance"},
    {QuantityId::ImpedanceReal, "impedanceReal", "ZRE", "Ω", "impedance, real part"},
    {QuantityId::ImpedanceImaginary, "impedanceImaginary", "ZIM", "Ω", "impedance, imaginary part"},
    {QuantityId::PhaseAngle, "phaseAngle", "PHASE", "°", "phase angle"},
    {QuantityId::TotalCurrent, "totalCurrent", "I", "A", "total current"},
    {QuantityId::TerminalVoltage, "terminalVoltage", "VT", "V", "source's terminal voltage"},
    {QuantityId::ResistorVoltage, "resistorVoltageDrop", "VR", "V", "voltage across R"},
    {QuantityId::InductorVoltage, "inductorVoltageDrop", "VL", "V", "voltage across L"},
    {QuantityId::CapacitorVoltage, "capacitorVoltageDrop", "VC", "V", "voltage across C"},
    {QuantityId::ResistorCurrent, "resistorCurrent", "IR", "A", "current through R"},
    {QuantityId::InductorCurrent, "inductorCurrent", "IL", "A", "current through L"},
    {QuantityId::CapacitorCurrent, "capacitorCurrent", "IC", "A", "current through C"},
    {QuantityId::TruePower, "truePower", "P", "W", "true power"},
    {QuantityId::ResistorPower, "resistorPower", "PR", "W", "power in R"},
    {QuantityId::CoilPower, "coilPower", "PDCR", "W", "power in DCR"},
    {QuantityId::CapacitorPower, "capacitorPower", "PESR", "W", "power in ESR"},
    {QuantityId::SourcePower, "sourcePower", "PRS", "W", "power in RS"},
    {QuantityId::GeneratedPower, "generatedPower", "PG", "W", "power the source generates"},
    {QuantityId::ReactivePower, "reactivePower", "Q", "var", "reactive power"},
    {QuantityId::ApparentPower, "apparentPower", "S", "VA", "apparent power"},
    {QuantityId::PowerFactor, "powerFactor", "PF", "", "power factor"},
    {QuantityId::ResonantFrequency, "resonantFrequency", "F0", "Hz", "resonant frequency"},
    {QuantityId::QualityFactor, "qualityFactor", "QF", "", "quality factor"},
    {QuantityId::DampingRatio, "dampingRatio", "ZETA", "", "damping ratio"},
    {QuantityId::LowerHalfPower, "lowerHalfPowerFrequency", "F1", "Hz",
     "lower half-power frequency"},
    {QuantityId::UpperHalfPower, "upperHalfPowerFrequency", "F2", "Hz",
     "upper half-power frequency"},
    {QuantityId::Bandwidth, "bandwidth", "BW", "Hz", "half-power bandwidth"},
    {QuantityId::ZeroPhaseFrequency, "zeroPhaseFrequency", "FZ", "Hz", "zero-phase frequency"},
    {QuantityId::PeakFrequency, "peakFrequency", "FP", "Hz", "peak frequency"},
    {QuantityId::CoilQuality, "coilQualityFactor", "QL", "", "coil's Q at the peak"},
    {QuantityId::MeasuredLowerHalfPower, "measuredLowerHalfPowerFrequency", "F1M", "Hz",
     "lower −3 dB frequency"},
    {QuantityId::MeasuredUpperHalfPower, "measuredUpperHalfPowerFrequency", "F2M", "Hz",
     "upper −3 dB frequency"},
    {QuantityId::MeasuredBandwidth, "measuredBandwidth", "BWM", "Hz", "−3 dB bandwidth"},
    {QuantityId::LoadedQuality, "loadedQualityFactor", "QM", "", "loaded Q"},
}};

}  // namespace

// The reference is to constant static data, so callers may keep it, and the string views in its
// rows, for the life of the program.
const std::array<QuantityInfo, kQuantityCount>& AllQuantities() {
  return kQuantities;
}

// A direct index with no search and no range check: the id must be one of the enumerators.
// InductiveReactance is 0 and gives the first row.
const QuantityInfo& InfoOf(QuantityId id) {
  return kQuantities[static_cast<std::size_t>(id)];
}

// Keys and symbols share one set of names, and the first row that matches wins, so a new key or
// symbol must differ from all the others even when case is ignored. "q" finds reactivePower by its
// symbol; the quality factor answers to "qf".
std::optional<QuantityId> QuantityOfName(std::string_view name) {
  for (const QuantityInfo& info : kQuantities) {
    if (SameIgnoringCase(name, info.key) || SameIgnoringCase(name, info.symbol)) return info.id;
  }
  return std::nullopt;
}

// Voltage drops across single parts belong to series kinds and branch currents to parallel ones,
// so at most one of ResistorVoltage and ResistorCurrent applies to a kind.
bool Applies(Kind kind, QuantityId id) {
  switch (id) {
    case QuantityId::InductiveReactance:
      return HasInductor(kind);
    case QuantityId::CapacitiveReactance:
      return HasCapacitor(kind);
    case QuantityId::ResistorVoltage:
      return IsSeries(kind) && HasResistor(kind);
    case QuantityId::InductorVoltage:
      return IsSeries(kind) && HasInductor(kind);
    case QuantityId::CapacitorVoltage:
      return IsSeries(kind) && HasCapacitor(kind);
    case QuantityId::ResistorCurrent:
      return !IsSeries(kind) && HasResistor(kind);
    case QuantityId::InductorCurrent:
      return !IsSeries(kind) && HasInductor(kind);
    case QuantityId::CapacitorCurrent:
      return !IsSeries(kind) && HasCapacitor(kind);
    case QuantityId::ResonantFrequency:
      return Resonates(kind);
    case QuantityId::QualityFactor:
    case QuantityId::DampingRatio:
    case QuantityId::LowerHalfPower:
    case QuantityId::UpperHalfPower:
    case QuantityId::Bandwidth:
      return IsRlc(kind);
    // These depend on real-part resistances, so with ideal parts no kind has them.
    // MayApplyWithRealParts has its own case for each of them; the two lists must be kept in step.
    case QuantityId::TerminalVoltage:
    case QuantityId::ResistorPower:
    case QuantityId::CoilPower:
    case QuantityId::CapacitorPower:
    case QuantityId::SourcePower:
    case QuantityId::GeneratedPower:
    case QuantityId::ZeroPhaseFrequency:
    case QuantityId::PeakFrequency:
    case QuantityId::CoilQuality:
    case QuantityId::MeasuredLowerHalfPower:
    case QuantityId::MeasuredUpperHalfPower:
    case QuantityId::MeasuredBandwidth:
    case QuantityId::LoadedQuality:
      return false;
    // Impedance, its parts and angle, total current, the true, reactive and apparent powers and
    // the power factor come here: they apply to every kind. So does an id that was given no case.
    default:
      return true;
  }
}

// Looks at the kind alone, not at the resistances, so true means only that the quantity is
// possible: CoilPower passes for a kind with an inductor even when its DCR is 0.
bool MayApplyWithRealParts(Kind kind, QuantityId id) {
  switch (id) {
    case QuantityId::TerminalVoltage:
    case QuantityId::SourcePower:
    case QuantityId::GeneratedPower:
      return true;
    case QuantityId::ResistorPower:
      return HasResistor(kind);
    case QuantityId::CoilPower:
      return HasInductor(kind);
    case QuantityId::CapacitorPower:
      return HasCapacitor(kind);
    case QuantityId::ZeroPhaseFrequency:
    case QuantityId::PeakFrequency:
    case QuantityId::CoilQuality:
    case QuantityId::MeasuredLowerHalfPower:
    case QuantityId::MeasuredUpperHalfPower:
    case QuantityId::MeasuredBandwidth:
    case QuantityId::LoadedQuality:
      return Resonates(kind);
    // The ids with cases above are the ones Applies refuses, so this function accepts whatever
    // Applies accepts and adds to it.
    default:
      return Applies(kind, id);
  }
}

std::string_view FaultName(Fault fault) {
  switch (fault) {
    case Fault::ZeroImpedance:
      return "zero impedance";
    case Fault::InfiniteImpedance:
      return "infinite impedance";
    case Fault::Unbounded:
      return "unbounded";
    // The text "none" means that the circuit has no such point; Fault::None, where nothing is
    // wrong, gives the empty string instead.
    case Fault::NoneExists:
      return "none";
    case Fault::None:
      break;
  }
  return "";
}

}  // namespace keldrix::analysis
