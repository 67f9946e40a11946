// `keldrix sweep`: one circuit computed at many frequencies, spaced evenly
// on a logarithmic scale, each by the same computation as the results
// screens; written as an aligned table, CSV or JSON as it is computed.
#pragma once

#include <string>
#include <vector>

#include "circuits/circuit_types.h"
#include "cli/front/output_sink.h"

namespace keldrix::cli {

struct SweepRequest {
  CircuitKind kind{};
  CircuitInputs inputs;  // all but the frequency
  float from = 0, to = 0;
  int points = 61;
};

struct SweepPoint {
  float frequency = 0;
  CircuitResults results;
};

// `count` frequencies from `from` to `to` (both included, count >= 2),
// each rounded to single precision as a typed frequency is.
std::vector<float> LogSpacedFrequencies(float from, float to, int count);

// The circuit computed at one frequency.
SweepPoint ComputeAt(CircuitKind kind, CircuitInputs inputs, float frequency);

// Computes each point and writes it at once, in the columns of the
// screens' sweep: frequency, the reactances the kind has, impedance, total
// current, phase angle and power factor. A faulted quantity is blank in
// the table, empty in CSV and null in JSON (with its fault named in the
// point's "faults"). Returns whether some step of some point faulted.
enum class ScreenSweepForm { Table, Csv, Json };
bool WriteScreenSweep(const SweepRequest& request, ScreenSweepForm form, OutputSink& out);

}  // namespace keldrix::cli
