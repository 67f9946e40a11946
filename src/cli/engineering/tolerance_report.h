// `keldrix tolerance` written out: the circuit with its tolerances, then
// for every quantity of the kind its nominal value, its spread over the
// runs (minimum, 1st, 5th, 50th, 95th and 99th percentiles, maximum) and
// its worst case, the lowest and highest value anywhere in the tolerance
// box (the corners' range too, in JSON and CSV); as a table for people, or
// as JSON or CSV.
//
// JSON:
//   {"kind": "series-rlc",
//    "inputs": {"resistance": 100, ..., "frequency": 1000},
//    "tolerances": {"resistance": 5, "inductance": 10},   (percent)
//    "law": "uniform", "runs": 100000, "seed": 1,
//    "quantities": {"impedance": {"unit": "Ω", "nominal": 100.7, "withValue": 100000,
//                   "min": ..., "p1": ..., "p5": ..., "p50": ..., "p95": ..., "p99": ...,
//                   "max": ..., "cornerLowest": ..., "cornerHighest": ...,
//                   "worstLowest": ..., "worstHighest": ...,
//                   "worstUnbounded": null | "lowest" | "highest" | "both"}, ...}}
// A number that does not exist (no run had a value, no corner did) is
// null, and so is an end of the worst case that has no bound. CSV: the
// header "quantity,unit,nominal,withValue,min,p1,p5,p50,p95,p99,max,
// cornerLowest,cornerHighest,worstLowest,worstHighest" and a line per
// quantity, empty where JSON has null ("unbounded" for an end without a
// bound).
#pragma once

#include "analysis/tolerance.h"
#include "cli/front/output_sink.h"

namespace keldrix::cli {

// Whether some quantity lacked a value in a run, at nominal or at a corner.
bool AnyRunFaulted(const analysis::ToleranceStudy& study, const analysis::ToleranceResult& result);

// The table fits `width` columns where it can: the figures that do not fit
// beside the quantities' names follow in a further block.
void WriteToleranceText(const analysis::ToleranceStudy& study,
                        const analysis::ToleranceResult& result, int digits, std::size_t width,
                        OutputSink& out);
void WriteToleranceJson(const analysis::ToleranceStudy& study,
                        const analysis::ToleranceResult& result, OutputSink& out);
void WriteToleranceCsv(const analysis::ToleranceStudy& study,
                       const analysis::ToleranceResult& result, OutputSink& out);

}  // namespace keldrix::cli
