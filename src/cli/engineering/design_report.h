// `keldrix design` written out: the parts a design found, beside the
// values it was given, and with a standard series the parts to buy and
// the targets they reach, as text for people or as JSON or CSV.
//
// JSON:
//   {"kind": "series-rlc",
//    "given": {"resonantFrequency": 1000, "qualityFactor": 5, "resistance": 50},
//    "parts": {"resistance": 50, "inductance": 0.0397..., "capacitance": 6.36...e-07},
//    "designed": ["inductance", "capacitance"],
//    "standard": {"series": "E12",
//                 "parts": {"resistance": 50, "inductance": 0.039, "capacitance": 6.8e-07},
//                 "achieved": {"resonantFrequency": {"wanted": 1000, "achieved": 983.4...,
//                                                    "errorPercent": -1.65...}, ...}}}
// "standard" only with a series; "errorPercent" is null for a wanted 0.
// CSV: "name,value,unit,source", a line per given value (source "given"),
// per designed part (source "designed"), then with a series a line per
// standard part (source the series' name) and two per target (the value
// achieved, source "achieved"; NAMEErrorPercent, unit %, source "error").
#pragma once

#include <optional>

#include "analysis/design.h"
#include "cli/front/output_sink.h"

namespace keldrix::cli {

struct DesignReport {
  analysis::Kind kind{};
  analysis::DesignGiven given;
  analysis::Design design;
  std::optional<analysis::StandardSeries> series;
  analysis::StandardDesign standard;  // when series is set
};

void WriteDesignText(const DesignReport& report, int digits, OutputSink& out);
void WriteDesignJson(const DesignReport& report, OutputSink& out);
void WriteDesignCsv(const DesignReport& report, OutputSink& out);

}  // namespace keldrix::cli
