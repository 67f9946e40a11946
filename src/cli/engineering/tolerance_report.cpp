// The three forms of a tolerance study, a line per quantity in the order
// of the quantity table.
#include "cli/engineering/tolerance_report.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/engineering_text.h"
#include "cli/engineering/solve_report.h"
#include "cli/front/report_text.h"
#include "platform/utf8.h"

namespace keldrix::cli {
namespace {

using analysis::QuantitySpread;

using analysis::kOrderFields;

// The order figures exist only when at least one run gave a value, so a count of 0 returns nothing
// before `order` is read. The table's member pointer picks the figure, so `k` means the same
// figure here as in the headings and keys taken from kOrderFields.
std::optional<double> OrderValue(const QuantitySpread& s, std::size_t k) {
  if (s.withValue == 0) return std::nullopt;
  return s.order.*kOrderFields[k].value;
}

// Width is counted in display cells, not bytes, so a unit such as "Ω", two bytes long, does not
// push the next column out of line. Text already as wide as the column comes back whole, never
// cut.
std::string Padded(std::string text, std::size_t width) {
  const std::size_t columns = Utf8CellCount(text);
  if (columns < width) text.append(width - columns, ' ');
  return text;
}

// Tolerances are held as fractions and written in percent: 0.05 becomes 5.
std::string Percent(double fraction) {
  return analysis::ShortestText(fraction * 100);
}

std::string LawName(analysis::ToleranceLaw law) {
  return law == analysis::ToleranceLaw::Normal ? "normal" : "uniform";
}

// The tolerance of each input, in the order of InputsOf.
double ToleranceOf(const analysis::ToleranceStudy& study, const char* symbol) {
  // A symbol that names no tolerated input yields 0, the same as an input without a tolerance.
  // Both writers leave out a zero, so neither case is printed.
  const auto value = analysis::ToleratedOfName(symbol);
  return value ? study.tolerance[static_cast<std::size_t>(*value)] : 0;
}

std::string MachineOrNull(std::optional<double> value) {
  return value ? analysis::ShortestText(*value) : "null";
}

}  // namespace

bool AnyRunFaulted(const analysis::ToleranceStudy& study, const analysis::ToleranceResult& result) {
  for (const QuantitySpread& s : result.quantities) {
    // The count of runs says nothing of the nominal or corner figures, so each is tested by
    // itself. The worst case is not looked at: an end without a bound does not by itself make the
    // answer true.
    if (s.withValue < study.runs || !s.nominal || !s.cornerLowest) return true;
  }
  return false;
}

void WriteToleranceText(const analysis::ToleranceStudy& study,
                        const analysis::ToleranceResult& result, int digits, std::size_t width,
                        OutputSink& out) {
  out.Write(std::string(analysis::KindName(study.kind)) + ", " + std::to_string(study.runs) +
            (study.runs == 1 ? " run" : " runs") + ", " + LawName(study.law) + ", seed " +
            std::to_string(study.seed) + "\n");
  // The inputs on as many lines as the width needs, broken after a comma.
  std::string inputs = "  ";
  // The first input takes no comma and may not start a new line. If it alone is wider than the
  // width it is still written on the opening line, instead of leaving an empty one above it.
  bool firstInput = true;
  for (const InputEntry& input : InputsOf(study.kind, study.nominal, true)) {
    std::string text = std::string(input.symbol) + " = " +
                       analysis::FormatEngineering(input.value, digits, input.unit);
    const double t = ToleranceOf(study, input.symbol);
    if (t != 0) text += " ±" + Percent(t) + "%";
    // The 2 is for the ", " that would join the input to the line. At width 80, a line of 70 cells
    // and an input of 9 make 81, so the input starts the next line.
    if (!firstInput && Utf8CellCount(inputs) + 2 + Utf8CellCount(text) > width) {
      out.Write(inputs + ",\n");
      inputs = "  " + text;
    } else {
      inputs += (firstInput ? "" : ", ") + text;
    }
    firstInput = false;
  }
  // The loop writes a line only when it breaks one, so the last line is always still held here.
  out.Write(inputs + "\n");
  // A cell per figure; each column as wide as its widest cell. Columns
  // that do not fit beside the quantities' names go into a further block
  // below, which names the quantities again.
  std::vector<std::string> heads = {"nominal"};
  // The headings and each row must be filled in the same order: nominal, the order figures, worst
  // case. The width pass and the block printer use one index for both.
  for (const analysis::OrderField& field : kOrderFields) heads.push_back(field.head);
  heads.push_back("worst case");
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> names, notes;
  for (const QuantitySpread& s : result.quantities) {
    const analysis::QuantityInfo& info = analysis::InfoOf(s.id);
    auto shown = [&](std::optional<double> value) {
      return value ? analysis::FormatEngineering(*value, digits, info.unit) : std::string("-");
    };
    std::vector<std::string> row = {shown(s.nominal)};
    for (std::size_t k = 0; k < kOrderFields.size(); ++k) row.push_back(shown(OrderValue(s, k)));
    const auto end = [&](std::optional<double> value, bool unbounded) {
      return unbounded ? std::string("unbounded") : shown(value);
    };
    // worstLowest decides whether there is a worst case at all. It has to be set even when that
    // end is unbounded, or the whole cell becomes "-" and the flags are never consulted.
    row.push_back(s.worstLowest ? end(s.worstLowest, s.worstLowestUnbounded) + " to " +
                                      end(s.worstHighest, s.worstHighestUnbounded)
                                : "-");
    rows.push_back(std::move(row));
    names.emplace_back(info.symbol);
    // With 100000 runs of which 99990 had a value, the note says 10 runs without a value. It stays
    // outside the cells, so it widens no column and takes no part in the width sum.
    notes.push_back(s.withValue < study.runs ? "  (" + std::to_string(study.runs - s.withValue) +
                                                   " runs without a value)"
                                             : "");
  }
  std::size_t nameWidth = 0;
  for (const std::string& name : names) nameWidth = std::max(nameWidth, Utf8CellCount(name));
  nameWidth += 2;
  std::vector<std::size_t> widths;
  for (std::size_t c = 0; c < heads.size(); ++c) {
    std::size_t w = Utf8CellCount(heads[c]);
    for (const auto& row : rows) w = std::max(w, Utf8CellCount(row[c]));
    // Each width includes the two spaces that separate the column from the next one.
    widths.push_back(w + 2);
  }
  for (std::size_t first = 0; first < heads.size();) {
    // The block's first column is taken without a test, so a figure wider than the whole line
    // still gets printed and the loop always moves on. The sum leaves out the gap after the last
    // column, which is not printed: with names 4 wide and two columns of 10, the line takes 2 + 4
    // + 10 + 8 = 24 cells.
    std::size_t last = first + 1, used = 2 + nameWidth + widths[first];
    while (last < heads.size() && used + widths[last] - 2 <= width) used += widths[last++];
    const bool final = last == heads.size();
    auto line = [&](const std::string& name, const std::vector<std::string>& cells) {
      std::string text = "  " + Padded(name, nameWidth);
      for (std::size_t c = first; c < last; ++c) {
        // The last cell of a block is not padded, so lines do not end in spaces.
        text += c + 1 < last ? Padded(cells[c], widths[c]) : cells[c];
      }
      return text;
    };
    out.Write("\n" + line("", heads) + "\n");
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // The notes follow only the last block, so each appears once however many blocks there are.
      out.Write(line(names[r], rows[r]) + (final ? notes[r] : "") + "\n");
    }
    first = last;
  }
}

void WriteToleranceJson(const analysis::ToleranceStudy& study,
                        const analysis::ToleranceResult& result, OutputSink& out) {
  out.Write("{\n  \"kind\": " + JsonString(analysis::KindName(study.kind)) + ",\n  \"inputs\": {");
  // The separator is empty before the first member and a comma afterwards, so no comma is left
  // hanging at the end of an object.
  const char* separator = "";
  const std::vector<InputEntry> inputs = InputsOf(study.kind, study.nominal, true);
  for (const InputEntry& input : inputs) {
    out.Write(separator + JsonString(input.key) + ": " + analysis::ShortestText(input.value));
    separator = ", ";
  }
  out.Write("},\n  \"tolerances\": {");
  separator = "";
  for (const InputEntry& input : inputs) {
    const double t = ToleranceOf(study, input.symbol);
    // Only inputs with a tolerance are listed; a study without any writes an empty object.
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
    // The brackets make a std::string first; the separator and the indent are both plain character
    // arrays and could not be added to each other.
    std::string text = separator + ("    " + JsonString(info.key)) +
                       ": {\"unit\": " + JsonString(info.unit) +
                       ", \"nominal\": " + MachineOrNull(s.nominal) +
                       ", \"withValue\": " + std::to_string(s.withValue);
    for (std::size_t k = 0; k < kOrderFields.size(); ++k) {
      text += ", \"" + std::string(kOrderFields[k].key) + "\": " + MachineOrNull(OrderValue(s, k));
    }
    text += ", \"cornerLowest\": " + MachineOrNull(s.cornerLowest) +
            ", \"cornerHighest\": " + MachineOrNull(s.cornerHighest);
    // An unbounded flag goes before any number held for that end. Since a missing number is null
    // as well, worstUnbounded is what tells the two cases apart.
    text +=
        ", \"worstLowest\": " + (s.worstLowestUnbounded ? "null" : MachineOrNull(s.worstLowest)) +
        ", \"worstHighest\": " +
        (s.worstHighestUnbounded ? "null" : MachineOrNull(s.worstHighest)) +
        ", \"worstUnbounded\": " +
        (s.worstLowestUnbounded && s.worstHighestUnbounded ? "\"both\""
         : s.worstLowestUnbounded                          ? "\"lowest\""
         : s.worstHighestUnbounded                         ? "\"highest\""
                                                           : "null") +
        "}";
    out.Write(text);
    separator = ",\n";
  }
  // The separators carry the line breaks between quantities, so the last one still needs its own
  // here.
  out.Write("\n  }\n}\n");
}

// The study is not used: the CSV form holds only the quantities, without inputs, law or seed.
void WriteToleranceCsv(const analysis::ToleranceStudy&, const analysis::ToleranceResult& result,
                       OutputSink& out) {
  out.Write("quantity,unit,nominal,withValue");
  for (const analysis::OrderField& field : kOrderFields) out.Write(std::string(",") + field.key);
  out.Write(",cornerLowest,cornerHighest,worstLowest,worstHighest\n");
  auto field = [](std::optional<double> value) {
    return value ? analysis::ShortestText(*value) : std::string();
  };
  for (const QuantitySpread& s : result.quantities) {
    const analysis::QuantityInfo& info = analysis::InfoOf(s.id);
    std::string line = std::string(info.key) + "," + CsvField(info.unit) + "," + field(s.nominal) +
                       "," + std::to_string(s.withValue);
    for (std::size_t k = 0; k < kOrderFields.size(); ++k) line += "," + field(OrderValue(s, k));
    line += "," + field(s.cornerLowest) + "," + field(s.cornerHighest);
    // A missing value is an empty field, so an end without a bound needs the word to be told from
    // it. The fields must keep the order of the header line above.
    line += "," + (s.worstLowestUnbounded ? std::string("unbounded") : field(s.worstLowest));
    line += "," + (s.worstHighestUnbounded ? std::string("unbounded") : field(s.worstHighest));
    out.Write(line + "\n");
  }
}

}  // namespace keldrix::cli
