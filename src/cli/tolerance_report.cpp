// The three forms of a tolerance study, a line per quantity in the order
// of the quantity table.
#include "cli/tolerance_report.h"

#include <optional>
#include <string>

#include "analysis/engineering_text.h"
#include "cli/engineering_solve.h"
#include "cli/report_text.h"
#include "platform/utf8.h"

namespace keldrix::cli {
namespace {

using analysis::QuantitySpread;

// Entry k of both arrays names the statistic that the writers read from s.order[k], so the two
// lists and that array must keep one order. The keys go to JSON and CSV, the heads to the text
// table; index 3 is "p50" in one and "50%" in the other.
constexpr std::array<const char*, 7> kOrderKeys = {"min", "p1", "p5", "p50", "p95", "p99", "max"};
constexpr std::array<const char*, 7> kOrderHeads = {"min", "1%", "5%", "50%", "95%", "99%", "max"};
constexpr std::size_t kColumnWidth = 12;

// The count is checked first because order holds nothing meaningful when no run gave a value. The
// empty result then becomes "-" in text, null in JSON and an empty field in CSV.
std::optional<double> OrderValue(const QuantitySpread& s, std::size_t k) {
  if (s.withValue == 0) return std::nullopt;
  return s.order[k];
}

// Width is counted in terminal cells, not bytes, or units such as Ω would push later columns out
// of line: "10 Ω" is five bytes but four cells, so a 12-cell column adds 8 blanks. Text that is
// already wide enough is returned whole, never cut.
std::string Padded(std::string text, std::size_t width) {
  const std::size_t columns = Utf8CellCount(text);
  if (columns < width) text.append(width - columns, ' ');
  return text;
}

// Tolerances are held as fractions and shown as percentages: 0.05 is written as 5. The caller adds
// any percent sign.
std::string Percent(double fraction) {
  return analysis::ShortestText(fraction * 100);
}

// Every law other than Normal reads as "uniform", so a further law needs its own branch here.
std::string LawName(analysis::ToleranceLaw law) {
  return law == analysis::ToleranceLaw::Normal ? "normal" : "uniform";
}

// The tolerance of each input, in the order of InputsOf.
double ToleranceOf(const analysis::ToleranceStudy& study, const char* symbol) {
  // The looked-up enum value is also the index into study.tolerance. A symbol that cannot carry a
  // tolerance yields 0, which the callers treat as having none.
  const auto value = analysis::ToleratedOfName(symbol);
  return value ? study.tolerance[static_cast<std::size_t>(*value)] : 0;
}

// The word null is returned without quotes, so JSON reads it as a missing value and not as a
// string.
std::string MachineOrNull(std::optional<double> value) {
  return value ? analysis::ShortestText(*value) : "null";
}

}  // namespace

// One quantity is enough: a run without a value, no nominal value or no corner range. With 1000
// runs, a withValue of 999 already gives true; an empty quantity list gives false.
bool AnyRunFaulted(const analysis::ToleranceStudy& study, const analysis::ToleranceResult& result) {
  for (const QuantitySpread& s : result.quantities) {
    if (s.withValue < study.runs || !s.nominal || !s.cornerLowest) return true;
  }
  return false;
}

void WriteToleranceText(const analysis::ToleranceStudy& study,
                        const analysis::ToleranceResult& result, int digits, OutputSink& out) {
  out.Write(std::string(analysis::KindName(study.kind)) + ", " + std::to_string(study.runs) +
            (study.runs == 1 ? " run" : " runs") + ", " + LawName(study.law) + ", seed " +
            std::to_string(study.seed) + "\n ");
  // The heading above ended with one blank, and this adds the second, so the first input is
  // indented by two; later inputs get a comma instead.
  const char* separator = " ";
  for (const InputEntry& input : InputsOf(study.kind, study.nominal, true)) {
    std::string text = std::string(input.symbol) + " = " +
                       analysis::FormatEngineering(input.value, digits, input.unit);
    const double t = ToleranceOf(study, input.symbol);
    if (t != 0) text += " ±" + Percent(t) + "%";
    out.Write(separator + text);
    separator = ", ";
  }
  // The empty seven-cell pad stands over the symbol column of the rows below, so both widths must
  // change together.
  std::string head = "\n\n  " + Padded("", 7) + Padded("nominal", kColumnWidth);
  for (const char* h : kOrderHeads) head += Padded(h, kColumnWidth);
  out.Write(head + "corners\n");
  for (const QuantitySpread& s : result.quantities) {
    const analysis::QuantityInfo& info = analysis::InfoOf(s.id);
    auto shown = [&](std::optional<double> value) {
      return value ? analysis::FormatEngineering(*value, digits, info.unit) : std::string("-");
    };
    std::string line =
        "  " + Padded(std::string(info.symbol), 7) + Padded(shown(s.nominal), kColumnWidth);
    for (std::size_t k = 0; k < kOrderKeys.size(); ++k) {
      line += Padded(shown(OrderValue(s, k)), kColumnWidth);
    }
    // Only the lower corner is tested, as the two are expected to be set together; a missing upper
    // one would print as "-".
    line += s.cornerLowest ? shown(s.cornerLowest) + " to " + shown(s.cornerHighest) : "-";
    if (s.withValue < study.runs) {
      line += "  (" + std::to_string(study.runs - s.withValue) + " runs without a value)";
    }
    out.Write(line + "\n");
  }
}

void WriteToleranceJson(const analysis::ToleranceStudy& study,
                        const analysis::ToleranceResult& result, OutputSink& out) {
  out.Write("{\n  \"kind\": " + JsonString(analysis::KindName(study.kind)) + ",\n  \"inputs\": {");
  const char* separator = "";
  // Kept in a variable because two JSON objects walk it, which gives both the same keys in the
  // same order.
  const std::vector<InputEntry> inputs = InputsOf(study.kind, study.nominal, true);
  for (const InputEntry& input : inputs) {
    out.Write(separator + JsonString(input.key) + ": " + analysis::ShortestText(input.value));
    separator = ", ";
  }
  out.Write("},\n  \"tolerances\": {");
  separator = "";
  for (const InputEntry& input : inputs) {
    const double t = ToleranceOf(study, input.symbol);
    // Skipping before the separator changes means that a first input without tolerance leaves no
    // stray comma behind.
    if (t == 0) continue;
    out.Write(separator + JsonString(input.key) + ": " + Percent(t));
    separator = ", ";
  }
  out.Write("},\n  \"law\": " + JsonString(LawName(study.law)) +
            ",\n  \"runs\": " + std::to_string(study.runs) +
            ",\n  \"seed\": " + std::to_string(study.seed) + ",\n  \"quantities\": {\n");
  separator = "";
  for (const QuantitySpread& s : result.quantities) {
    const analysis::QuantityInfo& info = analysis::InfoOf(s.id);
    // The parentheses build a std::string first; without them two character pointers would be
    // added, which does not compile.
    std::string text = separator + ("    " + JsonString(info.key)) +
                       ": {\"unit\": " + JsonString(info.unit) +
                       ", \"nominal\": " + MachineOrNull(s.nominal) +
                       ", \"withValue\": " + std::to_string(s.withValue);
    for (std::size_t k = 0; k < kOrderKeys.size(); ++k) {
      text += ", \"" + std::string(kOrderKeys[k]) + "\": " + MachineOrNull(OrderValue(s, k));
    }
    text += ", \"cornerLowest\": " + MachineOrNull(s.cornerLowest) +
            ", \"cornerHighest\": " + MachineOrNull(s.cornerHighest) + "}";
    out.Write(text);
    separator = ",\n";
  }
  out.Write("\n  }\n}\n");
}

void WriteToleranceCsv(const analysis::ToleranceStudy&, const analysis::ToleranceResult& result,
                       OutputSink& out) {
  // These names must match the order in which the rows below are joined: four fields, seven
  // statistics, two corners, 13 in all.
  out.Write("quantity,unit,nominal,withValue");
  for (const char* key : kOrderKeys) out.Write(std::string(",") + key);
  out.Write(",cornerLowest,cornerHighest\n");
  // A missing value becomes an empty field, so each row keeps its 13 columns.
  auto field = [](std::optional<double> value) {
    return value ? analysis::ShortestText(*value) : std::string();
  };
  for (const QuantitySpread& s : result.quantities) {
    const analysis::QuantityInfo& info = analysis::InfoOf(s.id);
    // Only the unit goes through CsvField; the key is written as it is and so must not contain a
    // comma or a quote.
    std::string line = std::string(info.key) + "," + CsvField(info.unit) + "," + field(s.nominal) +
                       "," + std::to_string(s.withValue);
    for (std::size_t k = 0; k < kOrderKeys.size(); ++k) line += "," + field(OrderValue(s, k));
    line += "," + field(s.cornerLowest) + "," + field(s.cornerHighest) + "\n";
    out.Write(line);
  }
}

}  // namespace keldrix::cli
