// Each field of a study judged alone by the analysis room's own rules,
// so that the page can name the field and say what is wrong in its own
// words, before the study is run.
#include "web/workbench_study.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <vector>

#include "analysis/circuit_analysis.h"
#include "analysis/circuit_kind.h"
#include "analysis/design.h"
#include "analysis/engineering_text.h"
#include "analysis/engineering_value.h"
#include "analysis/tolerance.h"

namespace keldrix::web {
namespace {

std::string JsonText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) {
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

// Collects the refusals as the JSON array the page reads.
class Refusals {
 public:
  // `field`, `reason` and `detail` are escaped here, but `more` goes in as it stands: it must be
  // finished JSON members starting with a comma, as Choices builds them.
  void Add(std::string_view field, std::string_view reason, std::string_view detail = "",
           std::string_view more = "") {
    json_ += json_.size() > 1 ? "," : "";
    json_ += "{\"field\":" + JsonText(field) + ",\"reason\":" + JsonText(reason) +
             ",\"detail\":" + JsonText(detail);
    json_ += more;
    json_ += "}";
  }
  // The opening bracket is there from the start, so a length of 1 means nothing was added.
  bool Empty() const { return json_.size() == 1; }
  std::string Json() const { return json_ + "]"; }

 private:
  std::string json_ = "[";
};

// NAME=VALUE, the value without the blanks around it.
struct Line {
  // Both are views into the caller's text, which must outlive the lines.
  std::string_view name, text;
};
// Lines without '=' are dropped. Spaces around the value go, but the name is kept exactly as
// written, so "Q = 5" has the name "Q " with its space.
std::vector<Line> LinesOf(std::string_view lines) {
  std::vector<Line> out;
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    const std::string_view line = lines.substr(0, end);
    lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view text = line.substr(equals + 1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    out.push_back({line.substr(0, equals), text});
  }
  return out;
}

// Starts with a comma because it is appended inside an object that Refusals::Add has already
// begun.
std::string Choices(const std::vector<analysis::DesignInputSet>& sets) {
  std::string out = ",\"choices\":[";
  for (std::size_t k = 0; k < sets.size(); ++k) {
    if (k > 0) out += ',';
    out += JsonText(analysis::SetText(sets[k]));
  }
  return out + "]";
}

// What the kind needs besides `given`, or what to leave out of it: the
// well-posed combinations nearest to it.
// Real parts' resistances (`realParts`: some not zero) are known parts
// beside any combination, and make an LC circuit's F0 and Q one.
void JudgeCombination(analysis::Kind kind, analysis::DesignInputSet given, bool realParts,
                      Refusals& refusals) {
  // Sets are bit masks, one bit an input. Either count starts at 99, above the number of bits an
  // unsigned can hold, so the first candidate always replaces it.
  std::vector<analysis::DesignInputSet> additions, removals;
  int fewestAdded = 99, fewestRemoved = 99;
  // Real parts are allowed beside any combination, so their bits must go before the rows are
  // compared, or no exact match would be found.
  given &= static_cast<analysis::DesignInputSet>(~analysis::design_set::RealParts);
  std::vector<analysis::WellPosedDesign> rows(analysis::WellPosedDesigns().begin(),
                                              analysis::WellPosedDesigns().end());
  if (realParts) {
    rows.insert(rows.end(), analysis::RealPartDesigns().begin(), analysis::RealPartDesigns().end());
  }
  for (const analysis::WellPosedDesign& row : rows) {
    if (row.kind != kind) continue;
    // An exact match is well posed: return without adding a refusal.
    if (row.given == given) return;
    const auto keep = [](std::vector<analysis::DesignInputSet>& sets, int& fewest,
                         analysis::DesignInputSet set) {
      // Keeps the smallest sets seen so far: a smaller one clears the list, an equal one joins it
      // unless already there. Sets of 2, 1 and 1 inputs leave the two single ones.
      const int count = std::popcount(static_cast<unsigned>(set));
      if (count < fewest) sets.clear(), fewest = count;
      if (count == fewest && std::find(sets.begin(), sets.end(), set) == sets.end()) {
        sets.push_back(set);
      }
    };
    // With given 0011, a row 0111 contains it and lacks 0100, an addition; with given 0111, a row
    // 0011 lies within it and 0100 is to be left out. A row that only overlaps, such as 0101
    // against 0011, suggests nothing. An empty `given` lies within every row, so it leads to
    // additions.
    if ((row.given & given) == given) {
      keep(additions, fewestAdded, static_cast<analysis::DesignInputSet>(row.given & ~given));
    } else if ((row.given & given) == row.given) {
      keep(removals, fewestRemoved, static_cast<analysis::DesignInputSet>(given & ~row.given));
    }
  }
  // Additions win when both lists have entries, so nothing the user typed has to be given up.
  if (!additions.empty()) {
    refusals.Add("", "add", "", Choices(additions));
  } else {
    refusals.Add("", "leave-out", "", Choices(removals));
  }
}

}  // namespace

// Works in two passes: each value alone, collecting the set of inputs that passed, then that set
// as a combination. An unknown kind gives "[]", as there is no rule to judge by.
std::string DesignFieldRefusals(std::string_view kindName, std::string_view lines) {
  Refusals refusals;
  const std::optional<analysis::Kind> kind = analysis::KindOfName(kindName);
  if (!kind) return refusals.Json();
  analysis::DesignInputSet given = 0;
  bool realParts = false;
  for (const Line& line : LinesOf(lines)) {
    const std::optional<analysis::DesignInput> input = analysis::DesignInputOfName(line.name);
    if (!input || line.text.empty()) continue;
    const analysis::DesignInputInfo& info = analysis::InfoOf(*input);
    // An input whose unit symbol names no unit is read as a bare number.
    const analysis::EngineeringValue value = analysis::ParseEngineeringValue(
        line.text, analysis::UnitOfSymbol(info.unit).value_or(analysis::Unit::None));
    if (!value.Read()) {
      refusals.Add(line.name, "syntax", value.refusal);
      continue;
    }
    switch (analysis::FaultOf(*input, value.value)) {
      case analysis::DesignValueFault::None:
        given |= analysis::Bit(*input);
        // A real part of 0 counts as given but does not open the rows for real parts.
        realParts |= (analysis::Bit(*input) & analysis::design_set::RealParts) && value.value > 0;
        break;
      case analysis::DesignValueFault::NotFinite:
        refusals.Add(line.name, "not-finite");
        break;
      case analysis::DesignValueFault::Negative:
        refusals.Add(line.name, "negative");
        break;
      case analysis::DesignValueFault::Zero:
        refusals.Add(line.name, "zero");
        break;
      case analysis::DesignValueFault::OutsideQuarterTurn:
        refusals.Add(line.name, "phase-range");
        break;
    }
  }
  // A refused value has no bit in `given`, so judging the combination now could ask for a field
  // that is already filled in.
  if (refusals.Empty()) JudgeCombination(*kind, given, realParts, refusals);
  return refusals.Json();
}

// Each tolerance is tried in a small study of its own, so one bad field cannot hide or cause the
// refusal of another.
std::string ToleranceFieldRefusals(std::string_view kindName, std::string_view lines, bool normal,
                                   WholeReader readWhole, const WholeField& runs,
                                   const WholeField& seed) {
  Refusals refusals;
  const std::optional<analysis::Kind> kind = analysis::KindOfName(kindName);
  if (!kind) return refusals.Json();
  for (const Line& line : LinesOf(lines)) {
    // The caller's reader judges an empty text here too, unlike an empty tolerance, which is
    // skipped further down. The `continue` moves on to the other whole field, not to the next
    // line.
    for (const WholeField* whole : {&runs, &seed}) {
      if (line.name != whole->name || readWhole(line.text, whole->lowest, whole->highest)) {
        continue;
      }
      refusals.Add(line.name, "whole", "",
                   ",\"lowest\":" + std::to_string(whole->lowest) +
                       ",\"highest\":" + std::to_string(whole->highest));
    }
    const std::optional<analysis::ToleratedValue> value = analysis::ToleratedOfName(line.name);
    if (!value || line.text.empty()) continue;
    const std::optional<double> fraction = analysis::PercentFraction(line.text);
    if (!fraction) {
      refusals.Add(line.name, "syntax");
      continue;
    }
    // The tolerance alone on a circuit the kind can solve, by the study's
    // own rule for its law.
    analysis::ToleranceStudy study;
    study.kind = *kind;
    // All nominal values are 1 and one tolerance is set, so a refusal can be put down to that
    // tolerance.
    study.nominal = {1, 1, 1, 1, 1};
    study.law = normal ? analysis::ToleranceLaw::Normal : analysis::ToleranceLaw::Uniform;
    study.runs = 1;
    study.ToleranceOf(*value) = *fraction;
    if (!analysis::RefusalOf(study)) continue;
    // The study has already refused, and this part finds the reason to report. Negative is tested
    // first, so minus infinity is "negative"; a NaN fails both comparisons and is caught by
    // isfinite. Fractions become percent for the page: a widest of 1 is shown as "100".
    const double widest = normal ? analysis::kWidestNormal : analysis::kWidestUniform;
    if (*fraction < 0) {
      refusals.Add(line.name, "negative");
    } else if (*fraction >= widest || !std::isfinite(*fraction)) {
      refusals.Add(line.name, "too-large", analysis::ShortestText(widest * 100));
    } else {
      // Keeps a refusal for some other cause from being lost.
      refusals.Add(line.name, "refused");
    }
  }
  return refusals.Json();
}

}  // namespace keldrix::web
