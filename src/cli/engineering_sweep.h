// `keldrix sweep` in the engineer's mode: one circuit analysed at many
// frequencies, spaced evenly on a logarithmic scale, each point written as
// soon as it is computed (memory stays flat however many points there are).
//
// The columns are a list of quantities after the frequency; a quantity that
// does not apply to the kind is never a column. The forms:
//   text  an aligned table, one row per point, values with SI prefixes;
//         a faulted value shows its fault in brackets
//   CSV   "frequency,<key>...,faults": base units, shortest round-trip
//         numbers, a faulted value empty, and the row's faults as
//         "<key>: <fault>" joined by "; " (empty when there are none);
//         "powerFactorSense" after "powerFactor" when it is a column
//   JSON  {"kind", "inputs" (without the frequency), "from", "to",
//          "units": {"<key>": "<unit>"}, "points": [{"frequency": …,
//          "<key>": number|null, …, "powerFactorSense": …,
//          "faults": {"<key>": "<fault>"}}]}
#pragma once

#include <memory>
#include <vector>

#include "analysis/circuit_analysis.h"
#include "cli/output_sink.h"

namespace keldrix::cli {

struct SweepSpec {
  analysis::Kind kind{};
  analysis::Components parts;  // the frequency is set per point
  double from = 0, to = 0;     // hertz, 0 < from < to
  int points = 61;             // at least 2
  std::vector<analysis::QuantityId> columns;
};

// The reactances the kind has, impedance, total current, phase angle and
// power factor.
std::vector<analysis::QuantityId> DefaultSweepColumns(analysis::Kind kind);

// The frequency of point `index` (0 to points − 1); the ends are exactly
// `from` and `to`.
double SweepFrequency(const SweepSpec& spec, int index);

// Writes a sweep in one form, a row at a time.
class SweepWriter {
 public:
  virtual ~SweepWriter() = default;
  virtual void Begin(const SweepSpec& spec) = 0;
  virtual void Row(const SweepSpec& spec, const analysis::CircuitAnalysis& point) = 0;
  virtual void End() = 0;
};

enum class SweepForm { Text, Csv, Json };
std::unique_ptr<SweepWriter> MakeSweepWriter(SweepForm form, int digits, OutputSink& out);

// Analyses every point and hands it to `writer` at once. Returns whether
// some quantity of some point had a fault.
bool RunSweep(const SweepSpec& spec, SweepWriter& writer);

}  // namespace keldrix::cli
