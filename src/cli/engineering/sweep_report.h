// `keldrix sweep` in the engineer's mode: one circuit analysed at many
// values of the frequency (or, with --vary, of one part or the source
// voltage at the circuit's own frequency), spaced evenly on a logarithmic
// or a linear scale, each point written as soon as it is computed (memory
// stays flat however many points there are).
//
// The columns are the swept value, then a list of quantities (a quantity
// that does not apply to the kind is never a column), then, with --db X,
// the transfer ratio of X in dB ("transferGain") and its phase in degrees
// ("transferPhase"). The forms:
//   text  "# " lines with the resonance figures, then an aligned table,
//         one row per point, values with SI prefixes; a faulted value
//         shows its fault in brackets
//   CSV   "<swept>,<key>...,faults": base units, shortest round-trip
//         numbers, a faulted value empty, and the row's faults as
//         "<key>: <fault>" joined by "; " (empty when there are none);
//         "powerFactorSense" after "powerFactor" when it is a column.
//         After the points, when there are resonance figures, an empty
//         line and a second section "figure,value,unit,fault", one row
//         per figure
//   JSON  {"kind", "inputs" (without the swept value), "swept", "spacing",
//          "from", "to", "transfer": {"of": "<key>", "against":
//          "sourceVoltage"|"totalCurrent"}, "resonance": {"<key>":
//          number|null, …, "dampingRegime", "faults": {…}},
//          "units": {"<key>": "<unit>"}, "points": [{"<swept>": …,
//          "<key>": number|null, …, "powerFactorSense": …,
//          "faults": {"<key>": "<fault>"}}]}
//         ("transfer" only with --db, "resonance" only where it applies)
//
// The resonance figures (f0, Q, ζ, f1, f2, bandwidth) are given for the
// kinds that resonate when they stay the same over the sweep: a sweep of
// the frequency or the voltage. Over a sweep of R, L or C they change from
// point to point and are columns to ask for (--output F0,QF,...).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "analysis/circuit_analysis.h"
#include "analysis/frequency_sweep.h"
#include "cli/front/output_sink.h"

namespace keldrix::cli {

struct SweepPlan {
  analysis::Kind kind{};
  analysis::Components parts;  // the swept value is set per point
  double from = 0, to = 0;     // in the swept value's unit, from < to
  int points = 61;             // at least 2
  std::vector<analysis::QuantityId> columns;
  analysis::Swept swept = analysis::Swept::Frequency;
  analysis::Spacing spacing = analysis::Spacing::Logarithmic;
  std::optional<analysis::QuantityId> transfer;  // --db X

  analysis::SweepRange Range() const { return {from, to, points, spacing}; }
};

// Whether the sweep reports the resonance figures (see above).
bool HasResonanceFigures(const SweepPlan& request);

// The reactances the kind has, impedance, total current, phase angle and
// power factor.
std::vector<analysis::QuantityId> DefaultSweepColumns(analysis::Kind kind);

// Writes a sweep in one form, a row at a time.
class SweepWriter {
 public:
  virtual ~SweepWriter() = default;
  virtual void Begin(const SweepPlan& request) = 0;
  virtual void Row(const SweepPlan& request, const analysis::CircuitAnalysis& point) = 0;
  virtual void End() = 0;
};

enum class SweepForm { Text, Csv, Json };
std::unique_ptr<SweepWriter> MakeSweepWriter(SweepForm form, int digits, OutputSink& out);

// Analyses every point and hands it to `writer` at once. Returns whether
// some quantity of some point had a fault.
bool RunSweep(const SweepPlan& request, SweepWriter& writer);

}  // namespace keldrix::cli
