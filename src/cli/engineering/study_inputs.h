// The words of `keldrix design` and `keldrix tolerance` that name the
// circuit and what is asked of it, read into the analysis room's inputs:
// a design's targets and known parts, a study's nominal circuit and its
// tolerances. The commands and the Python module read them here, so that
// both refuse the same words with the same line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/design.h"
#include "analysis/tolerance.h"

namespace keldrix::cli {

// KIND TARGET=VALUE... [KNOWN=VALUE...]: the kind and the values given
// (names ignoring case, each once, values as engineers write them). The
// combination itself is judged by analysis::DesignCircuit.
struct DesignWords {
  analysis::Kind kind{};
  analysis::DesignGiven given;
};
std::optional<DesignWords> ReadDesignWords(const std::vector<std::string>& operands,
                                           std::string& error);
// The standard series a design's parts are rounded to: "E12" ... "E192".
std::optional<analysis::StandardSeries> ReadSeriesName(const std::string& name, std::string& error);

// KIND NAME=VALUE... with tolerances inline ("R=100±5%") or as
// NAME=PERCENT words (`tolerances`, each as --tol gives it): the study's
// kind, nominal circuit and tolerances. `tolOption` says whether --tol
// was given at all. The law, runs, seed and threads are left as they are.
bool ReadStudyWords(const std::vector<std::string>& operands,
                    const std::vector<std::string>& tolerances, bool tolOption,
                    analysis::ToleranceStudy& study, std::string& error);

// --output Q1,Q2,...: the study's quantities to give, by symbol or JSON
// name, each one the study has (after ReadStudyWords), each once, in the
// order given, into study.outputs.
bool ReadStudyOutputs(const std::string& list, analysis::ToleranceStudy& study, std::string& error);

}  // namespace keldrix::cli
