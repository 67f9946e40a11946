// The workbench page's engine: the command line of keldrix, run on the
// words the page hands over, so that every number the page shows is the
// one `keldrix solve --json` (or sweep, design, tolerance) prints for the
// same words. The page computes nothing of its own.
//
// The page calls these from JavaScript. Each answer stays valid until the
// next call; the page copies it into a JavaScript string at once.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/circuit_analysis.h"
#include "analysis/circuit_kind.h"
#include "analysis/engineering_text.h"
#include "analysis/engineering_value.h"
#include "analysis/frequency_sweep.h"
#include "analysis/quantity.h"
#include "analysis/tolerance.h"
#include "cli/front/command_line.h"
#include "cli/front/option_table.h"
#include "web/workbench_chart.h"
#include "web/workbench_study.h"

namespace {

// The last command's outcome, kept for the page to read back.
struct LastOutcome {
  std::string out;
  std::string err;
  std::string refusalData;
  std::string quantities;
  std::string refusal;
  std::string fieldRefusals;
  std::string studyJson;
  std::vector<double> numbers;
  std::string text;
};

LastOutcome& Last() {
  static LastOutcome last;
  return last;
}

// The page's words, one a line: a field never holds a line break, since
// the page's single-line fields strip them.
std::vector<std::string> WordsOfLines(std::string_view lines) {
  std::vector<std::string> words;
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    words.emplace_back(lines.substr(0, end));
    if (end == std::string_view::npos) break;
    lines.remove_prefix(end + 1);
  }
  return words;
}

std::string JsonText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) {
      // A refused word may hold any control character.
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

int RunForPage(const char* lines, const keldrix::cli::Surroundings& surroundings) {
  keldrix::cli::CommandOutcome outcome =
      keldrix::cli::RunCommandLine(WordsOfLines(lines), surroundings);
  Last().out = std::move(outcome.out);
  Last().err = std::move(outcome.err);
  const keldrix::cli::Refusal& refusal = outcome.refusal;
  Last().refusalData = refusal.reason.empty() ? ""
                                              : "{\"command\":" + JsonText(refusal.command) +
                                                    ",\"field\":" + JsonText(refusal.field) +
                                                    ",\"reason\":" + JsonText(refusal.reason) + "}";
  return outcome.status;
}

}  // namespace

extern "C" {

// Runs the command line on `lines` (the words after the program's name,
// one a line, UTF-8) and returns its exit status; workbench_out and
// workbench_err then give what it printed on each stream.
int workbench_run(const char* lines) {
  keldrix::cli::Surroundings surroundings;  // no terminal: no colours, 80 columns
  return RunForPage(lines, surroundings);
}

// As workbench_run, for a page that draws the chart itself: `sweep ...
// --plot` (or `--plot bode`), and `tolerance ... --plot QTY` (its
// histogram, one bin a column), then write the chart's model as JSON,
// sampled for `columns` columns (one a pixel, say), as
// src/chart/chart_json.h describes it: the same axes, ticks, curves and
// marks the terminal's and the SVG's charts show.
int workbench_chart_model(const char* lines, int columns) {
  keldrix::cli::Surroundings surroundings;
  surroundings.chartModelColumns = columns > 0 ? columns : 1;
  return RunForPage(lines, surroundings);
}

// As workbench_run, for a page that makes a chart's elements itself:
// `sweep ... --plot` and `step ... --plot` then write the chart laid out
// `width` pixels wide (chart/chart_json.h, ChartLayoutJson), the places of
// every line, text and curve of the SVG document at that width.
int workbench_chart_layout(const char* lines, int width) {
  keldrix::cli::Surroundings surroundings;
  surroundings.chartLayoutWidth = width > 0 ? width : 1;
  return RunForPage(lines, surroundings);
}

// The last refused run's refusal as data, "" when it ran:
// {"command": "sweep", "field": "--points", "reason": "--points 1: a whole
// number from 2 to 100000"}. The field is an option ("--from"), a value's
// name ("R", "C"), or "" when the reason concerns the command as a whole;
// the page marks that field with the reason instead of reading the line
// on standard error.
const char* workbench_refusal_data() {
  return Last().refusalData.c_str();
}

const char* workbench_out() {
  return Last().out.c_str();
}

const char* workbench_err() {
  return Last().err.c_str();
}

// Why `text` cannot be read as the value of the field `letter` (R, L, C,
// V or F) by the command line's value syntax; "" when it can. The page
// marks a field at once with this, before the whole circuit is solved.
const char* workbench_value_refusal(const char* letter, const char* text) {
  // Each value in the unit of its name, as a sweep of it reads it.
  const keldrix::analysis::Unit unit = keldrix::analysis::SweptValueUnit(
      keldrix::analysis::SweptOfSymbol(letter).value_or(keldrix::analysis::Swept::Frequency));
  Last().refusal = keldrix::analysis::ParseEngineeringValue(text, unit).refusal;
  return Last().refusal.c_str();
}

// What is wrong with each field of the circuit `kind` whose values are
// `lines` ("R=100", one a line), as JSON for the page to word:
// [{"field": "R", "reason": R, "detail": D}, ...], where R is "empty",
// "syntax" (D: the value syntax's own words), or, for a value that was
// read but that the analysis room refuses, "negative", "zero" or
// "not-finite". Each value is judged alone, by the room's own rule for the
// circuit, the others set to values it takes; "[]" when all can be solved.
const char* workbench_field_refusals(const char* kindName, const char* lines) {
  using keldrix::analysis::Unit;
  std::string& json = Last().fieldRefusals;
  json = "[";
  const std::optional<keldrix::analysis::Kind> kind = keldrix::analysis::KindOfName(kindName);
  if (!kind) return json.append("]").c_str();
  struct Field {
    char letter;
    Unit unit;
    double keldrix::analysis::Components::*member;
  };
  constexpr Field kFields[] = {
      {'R', Unit::Ohm, &keldrix::analysis::Components::resistance},
      {'L', Unit::Henry, &keldrix::analysis::Components::inductance},
      {'C', Unit::Farad, &keldrix::analysis::Components::capacitance},
      {'V', Unit::Volt, &keldrix::analysis::Components::voltage},
      {'F', Unit::Hertz, &keldrix::analysis::Components::frequency},
  };
  const auto add = [&json](char letter, std::string_view reason, std::string_view detail) {
    if (json.size() > 1) json += ",";
    json += "{\"field\":" + JsonText(std::string(1, letter)) + ",\"reason\":" + JsonText(reason) +
            ",\"detail\":" + JsonText(detail) + "}";
  };
  for (const std::string& word : WordsOfLines(lines)) {
    if (word.size() < 2 || word[1] != '=') continue;
    const Field* field = nullptr;
    for (const Field& each : kFields) {
      if (each.letter == word[0]) field = &each;
    }
    if (!field) continue;
    std::string_view text = std::string_view(word).substr(2);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) {
      add(field->letter, "empty", "");
      continue;
    }
    const keldrix::analysis::EngineeringValue value = ParseEngineeringValue(text, field->unit);
    if (!value.Read()) {
      add(field->letter, "syntax", value.refusal);
      continue;
    }
    keldrix::analysis::Components parts{1, 1, 1, 1, 1};
    parts.*(field->member) = value.value;
    if (!keldrix::analysis::RefusalOf(*kind, parts)) continue;
    add(field->letter,
        !std::isfinite(value.value) ? "not-finite"
        : value.value < 0           ? "negative"
        : value.value == 0          ? "zero"
                                    : "refused",
        "");
  }
  return json.append("]").c_str();
}

// What is wrong with each field of a design or a tolerance study of the
// circuit `kind`, as web/workbench_study.h describes it; "[]" when the
// study can be run.
const char* workbench_design_refusals(const char* kind, const char* lines) {
  Last().studyJson = keldrix::web::DesignFieldRefusals(kind, lines);
  return Last().studyJson.c_str();
}

const char* workbench_tolerance_refusals(const char* kind, const char* lines, int normal) {
  // The study's whole numbers as the option table declares them.
  const auto field = [](std::string_view name) {
    keldrix::web::WholeField field{name};
    for (const keldrix::cli::OptionDeclaration& option : keldrix::cli::kOptions) {
      if (option.name != name || option.commands != "tolerance") continue;
      field.lowest = option.whole.lowest;
      field.highest = option.whole.highest;
    }
    return field;
  };
  Last().studyJson = keldrix::web::ToleranceFieldRefusals(
      kind, lines, normal != 0, keldrix::cli::ReadWholeNumber, field("--runs"), field("--seed"));
  return Last().studyJson.c_str();
}

// The studies the engine has run and the histograms' own passes over a
// study's runs, counted where they run (analysis::ToleranceWorkSoFar):
// {"studies": N, "histogramPasses": M}.
const char* workbench_study_work() {
  const keldrix::analysis::ToleranceWorkDone done = keldrix::analysis::ToleranceWorkSoFar();
  Last().studyJson = "{\"studies\":" + std::to_string(done.studies) +
                     ",\"histogramPasses\":" + std::to_string(done.histogramPasses) + "}";
  return Last().studyJson.c_str();
}

// The chart over frequency for a request (web/workbench_chart.h), laid out
// `width` pixels wide as JSON (chart/chart_json.h, SvgDrawingJson); ""
// when the request cannot be drawn, with the reason from workbench_refusal.
const char* workbench_chart_drawing(const char* lines, int width) {
  const auto request = keldrix::web::ReadChartRequest(lines, Last().refusal);
  bool faulted = false;
  Last().text = request ? keldrix::web::ChartDrawing(*request, width, faulted) : "";
  return Last().text.c_str();
}

// Each curve of the request's chart at one frequency, in the drawing's order.
const double* workbench_curves_at(const char* lines, double frequency) {
  std::optional<keldrix::cli::ChartRequest> request =
      keldrix::web::ReadChartRequest(lines, Last().refusal);
  if (!request) return nullptr;
  Last().numbers = keldrix::web::CurvesAt(*request, frequency);
  return Last().numbers.data();
}

int workbench_numbers_count() {
  return static_cast<int>(Last().numbers.size());
}

const char* workbench_refusal() {
  return Last().refusal.c_str();
}

// `value` as the command line's text reports write it: `digits`
// significant digits (1 to 15) and an SI prefix on `unit` ("1.500 kΩ").
const char* workbench_format(double value, int digits, const char* unit) {
  Last().text = keldrix::analysis::FormatEngineering(value, digits, unit);
  return Last().text.c_str();
}

// The quantity table as JSON: [{"key", "symbol", "unit", "name"}, ...] in
// report order, so that the page labels each result as the command line
// names it.
const char* workbench_quantities() {
  std::string& json = Last().quantities;
  if (json.empty()) {
    json = "[";
    for (const keldrix::analysis::QuantityInfo& info : keldrix::analysis::AllQuantities()) {
      if (json.size() > 1) json += ",";
      json += "{\"key\":" + JsonText(info.key) + ",\"symbol\":" + JsonText(info.symbol) +
              ",\"unit\":" + JsonText(info.unit) + ",\"name\":" + JsonText(info.name) + "}";
    }
    json += "]";
  }
  return json.c_str();
}

}  // extern "C"
