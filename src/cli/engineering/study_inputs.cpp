// A design's and a tolerance study's words, each read on its own and
// refused with the word that was wrong.
#include "cli/engineering/study_inputs.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "analysis/engineering_value.h"
#include "cli/engineering/circuit_inputs.h"
#include "cli/front/escaped_text.h"
#include "cli/front/suggestion.h"

namespace keldrix::cli {
namespace {

constexpr std::string_view kPlusMinus = "±";

analysis::Unit UnitOf(analysis::DesignInput input) {
  // An input whose unit symbol is not recognised is read as a pure number.
  return analysis::UnitOfSymbol(analysis::InfoOf(input).unit).value_or(analysis::Unit::None);
}

std::string AllInputNames() {
  std::string names;
  for (const analysis::DesignInputInfo& info : analysis::AllDesignInputs()) {
    if (!names.empty()) names += ' ';
    names += info.name;
  }
  return names;
}

// Sets a tolerance once, from --tol or inline; the text names it.
bool SetTolerance(analysis::ToleranceStudy& study,
                  std::array<bool, analysis::kToleratedCount>& given, std::string_view name,
                  std::string_view percent, const std::string& word, std::string& error) {
  // Name, percentage and repetition are checked in that order, and the study is touched only once
  // all three pass.
  const auto value = analysis::ToleratedOfName(name);
  if (!value) {
    error = "\"" + word + "\": a tolerance is given to R, L, C, V, F, DCR, ESR or RS";
    return false;
  }
  const std::optional<double> fraction = analysis::PercentFraction(percent);
  if (!fraction) {
    error = "\"" + word + "\": the tolerance must be a number of percent (5 or 5%)";
    return false;
  }
  const auto index = static_cast<std::size_t>(*value);
  // `given` is shared by inline tolerances and --tol, so R=100±5% together with --tol R=1% is
  // refused, and neither one overrides the other.
  if (given[index]) {
    error = "the tolerance of " + std::string(analysis::ToleratedName(*value)) + " is given twice";
    return false;
  }
  given[index] = true;
  study.ToleranceOf(*value) = *fraction;  // 0% leaves the value exact
  return true;
}

}  // namespace

std::optional<DesignWords> ReadDesignWords(const std::vector<std::string>& operands,
                                           std::string& error) {
  if (operands.empty()) {
    error = "which circuit? name a KIND: " + AllKindNames();
    return std::nullopt;
  }
  // The kind must come first; KindOfWord has already set the error when it returns nothing.
  const auto kind = KindOfWord(operands.front(), error);
  if (!kind) return std::nullopt;
  DesignWords read{*kind, {}};
  for (std::size_t k = 1; k < operands.size(); ++k) {
    const std::string& word = operands[k];
    const std::size_t equals = word.find('=');
    // A word without "=" gets no input and falls into the same refusal as an unknown name.
    const auto input = equals == std::string::npos
                           ? std::nullopt
                           : analysis::DesignInputOfName(std::string_view(word).substr(0, equals));
    if (!input) {
      error = "\"" + word + "\" is not NAME=VALUE with NAME one of " + AllInputNames();
      std::vector<std::string_view> names;
      for (const analysis::DesignInputInfo& info : analysis::AllDesignInputs()) {
        names.push_back(info.name);
      }
      // Without "=", `equals` is npos and the whole word is compared with the known names, so a
      // suggestion is possible in that case too.
      if (const auto near = Nearest(std::string_view(word).substr(0, equals), names)) {
        error += "; did you mean " + *near + "?";
      }
      return std::nullopt;
    }
    const std::string name(analysis::InfoOf(*input).name);
    // Covers QL as well, so this test has to stay ahead of the branch that handles it.
    if (read.given[*input]) {
      error = name + " is given twice";
      return std::nullopt;
    }
    // This input yields two numbers from one word, so it has its own reader and setter instead of
    // the single-value path below.
    if (*input == analysis::DesignInput::QL) {
      double q = 0, at = 0;
      if (!ReadCoilQuality(word, std::string_view(word).substr(equals + 1), q, at, error)) {
        return std::nullopt;
      }
      read.given.SetCoilQuality(q, at);
      continue;
    }
    const analysis::EngineeringValue value =
        analysis::ParseEngineeringValue(std::string_view(word).substr(equals + 1), UnitOf(*input));
    if (!value.Read()) {
      error = word + ": " + value.refusal;
      return std::nullopt;
    }
    read.given.Set(*input, value.value);
  }
  return read;
}

std::optional<analysis::StandardSeries> ReadSeriesName(const std::string& name,
                                                       std::string& error) {
  const auto series = analysis::SeriesOfName(name);
  // The error is set only on failure, and the empty result is what tells the caller to look at it.
  if (!series) error = "--series " + name + ": one of E6 E12 E24 E48 E96 E192";
  return series;
}

bool ReadStudyWords(const std::vector<std::string>& operands,
                    const std::vector<std::string>& tolerances, bool tolOption,
                    analysis::ToleranceStudy& study, std::string& error) {
  // Inline tolerances first: "R=100±5%" is "R=100" with 5% on R.
  std::vector<std::string> values;
  std::vector<std::pair<std::string, std::string>> inline_;
  for (const std::string& word : operands) {
    const std::size_t at = word.find(kPlusMinus);
    if (at == std::string::npos) {
      // "--tol R=5% L=10%": the second tolerance stands among the values.
      if (word.find('=') != std::string::npos && !word.empty() && word.back() == '%') {
        // For the word L=10% the message offers both remedies in full: "--tol L=10%" and
        // "L=VALUE±10%".
        error = "\"" + word + "\" is a tolerance among the values: each tolerance needs its own " +
                "--tol (--tol " + word + "), or write it inline (" +
                word.substr(0, word.find('=')) + "=VALUE" + std::string(kPlusMinus) +
                word.substr(word.find('=') + 1) + ")";
        return false;
      }
      values.push_back(word);
      continue;
    }
    const std::string name = word.substr(0, word.find('='));
    // In "R=100±5%" the sign is at byte 5: "R=100" goes to the circuit and "R" with "5%" to the
    // tolerances. The sign takes more than one byte in UTF-8, so its size is added, not 1.
    values.push_back(word.substr(0, at));
    inline_.push_back({name, word.substr(at + kPlusMinus.size())});
  }
  // A study always asks for the frequency. The circuit is read before any tolerance is applied, so
  // its errors are reported first. After a later refusal the study already holds the new kind and
  // values, and the caller must not use it.
  const auto circuit = ReadCircuit(values, true, error);
  if (!circuit) return false;
  study.kind = circuit->kind;
  study.nominal = circuit->parts;
  std::array<bool, analysis::kToleratedCount> given{};
  for (const auto& [name, percent] : inline_) {
    // The nominal value was cut off above, so the message shows an ellipsis in its place:
    // "R=…±5%".
    if (!SetTolerance(study, given, name, percent, name + "=…" + std::string(kPlusMinus) + percent,
                      error)) {
      return false;
    }
  }
  for (const std::string& word : tolerances) {
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) {
      error = "--tol " + word + ": NAME=PERCENT, such as R=5%";
      return false;
    }
    if (!SetTolerance(study, given, std::string_view(word).substr(0, equals),
                      std::string_view(word).substr(equals + 1), "--tol " + word, error)) {
      return false;
    }
  }
  // A study with no tolerance at all would run the same circuit every time.
  if (inline_.empty() && !tolOption) {
    error = "no value has a tolerance: give one inline (R=100" + std::string(kPlusMinus) +
            "5%) or with --tol NAME=PCT";
    return false;
  }
  return true;
}

bool ReadStudyOutputs(const std::string& list, analysis::ToleranceStudy& study,
                      std::string& error) {
  analysis::ToleranceStudy every = study;
  // The outputs are cleared in a copy, so the columns are asked for without any earlier selection,
  // and the caller's study stays as it was.
  every.outputs.clear();
  const std::vector<analysis::QuantityId> columns = analysis::StudyColumns(every);
  std::vector<std::string_view> known;
  for (const analysis::QuantityId id : columns) known.push_back(analysis::InfoOf(id).symbol);
  std::vector<analysis::QuantityId> outputs;
  std::size_t start = 0;
  while (start <= list.size()) {
    // When no comma is left, find returns npos and min turns it into the list's size. A trailing
    // comma still yields one more, empty name, which the refusal below calls "an empty name".
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    start = comma + 1;
    const auto id = analysis::QuantityOfName(name);
    if (!id || std::find(columns.begin(), columns.end(), *id) == columns.end()) {
      error = "--output: ";
      error += name.empty() ? std::string("an empty name") : '"' + EscapedText(name) + '"';
      // A real quantity that this study lacks is told apart from an unknown name; only the unknown
      // one gets a spelling suggestion, drawn from this study's own symbols.
      if (id) {
        error += " is not a quantity of this ";
        error += analysis::KindName(study.kind);
        error += " study";
      } else {
        error += " is not a quantity";
        if (const auto near = Nearest(name, known)) error += "; did you mean " + *near + "?";
      }
      error += " (one of";
      for (const std::string_view symbol : known) {
        error += ' ';
        error += symbol;
      }
      error += ")";
      return false;
    }
    // Compared by id, so the same quantity under another spelling is still a repeat.
    if (std::find(outputs.begin(), outputs.end(), *id) != outputs.end()) {
      error = "--output: " + name + " is given twice";
      return false;
    }
    outputs.push_back(*id);
  }
  // Assigned only after the whole list has been accepted, so a refusal leaves the study's earlier
  // outputs in place.
  study.outputs = std::move(outputs);
  return true;
}

}  // namespace keldrix::cli
