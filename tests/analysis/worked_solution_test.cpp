// The worked solution against the analysis it writes out: every quantity
// of the report has its step, with the analysis's own number, and every
// formula with its numbers put in, read by a small evaluator of its own
// here, gives the result the step shows. A step with a wrong number put
// in, or a wrong formula, is caught (the planted steps below).
#include "analysis/worked_solution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/engineering_text.h"

namespace keldrix::analysis {
namespace {

constexpr double kPi = 3.141592653589793;

// Reads a substituted formula as the page and the terminal show it:
// numbers with an SI prefix and a unit ("10.00 mH", "-96.32 Ω", "53.13°"),
// + − × /, brackets, 2π, √(...), ², and arctan(...) in degrees (the unit
// the angle is shown in). nullopt for a text it cannot read.
class Evaluator {
 public:
  explicit Evaluator(std::string_view text) : text_(text) {}

  std::optional<double> Value() {
    const std::optional<double> value = Sum();
    Spaces();
    if (!value || at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void Spaces() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  bool Take(std::string_view token) {
    Spaces();
    if (text_.substr(at_).starts_with(token)) {
      at_ += token.size();
      return true;
    }
    return false;
  }

  std::optional<double> Sum() {
    std::optional<double> value = Product();
    while (value) {
      if (Take("+")) {
        const auto right = Product();
        if (!right) return std::nullopt;
        *value += *right;
      } else if (Take("−")) {
        const auto right = Product();
        if (!right) return std::nullopt;
        *value -= *right;
      } else {
        break;
      }
    }
    return value;
  }

  std::optional<double> Product() {
    std::optional<double> value = Signed();
    while (value) {
      if (Take("×")) {
        const auto right = Signed();
        if (!right) return std::nullopt;
        *value *= *right;
      } else if (Take("/")) {
        const auto right = Signed();
        if (!right) return std::nullopt;
        *value /= *right;
      } else {
        break;
      }
    }
    return value;
  }

  std::optional<double> Signed() {
    if (Take("−") || Take("-")) {
      const auto value = Signed();
      if (!value) return std::nullopt;
      return -*value;
    }
    std::optional<double> value = Primary();
    if (value && Take("²")) *value *= *value;
    return value;
  }

  std::optional<double> Primary() {
    if (Take("(")) {
      const auto value = Sum();
      if (!value || !Take(")")) return std::nullopt;
      return value;
    }
    if (Take("√")) {
      const auto value = Primary();
      if (!value) return std::nullopt;
      return std::sqrt(*value);
    }
    if (Take("arctan")) {
      const auto value = Primary();
      if (!value) return std::nullopt;
      return std::atan(*value) * 180 / kPi;
    }
    if (Take("π")) return kPi;
    return Number();
  }

  // A number, its prefixed unit, and a π written straight after it (2π).
  std::optional<double> Number() {
    Spaces();
    const char* start = text_.data() + at_;
    std::size_t length = 0;
    while (at_ + length < text_.size() &&
           std::strchr("0123456789.e+-", text_[at_ + length]) != nullptr &&
           ((text_[at_ + length] != '+' && text_[at_ + length] != '-') ||
            (length > 0 && text_[at_ + length - 1] == 'e'))) {
      ++length;
    }
    if (length == 0) return std::nullopt;
    double value = std::strtod(std::string(start, length).c_str(), nullptr);
    at_ += length;
    if (text_.substr(at_).starts_with("°")) {
      at_ += std::strlen("°");
    } else {
      value *= Unit();
    }
    if (text_.substr(at_).starts_with("π")) {
      at_ += std::strlen("π");
      value *= kPi;
    }
    return value;
  }

  // " kHz" after a number: the prefix's factor, or 1 with no unit there.
  double Unit() {
    static const std::map<std::string_view, double> kPrefixes = {
        {"", 1},    {"p", 1e-12}, {"n", 1e-9}, {"µ", 1e-6}, {"m", 1e-3},
        {"k", 1e3}, {"M", 1e6},   {"G", 1e9},  {"T", 1e12}};
    static const char* const kUnits[] = {"var", "VA", "Hz", "Ω", "H", "F", "V", "A", "W", "S"};
    if (!text_.substr(at_).starts_with(" ")) return 1;
    const std::string_view rest = text_.substr(at_ + 1);
    for (const auto& [prefix, factor] : kPrefixes) {
      if (!rest.starts_with(prefix)) continue;
      for (const char* unit : kUnits) {
        const std::string_view after = rest.substr(prefix.size());
        if (!after.starts_with(unit)) continue;
        const std::string_view next = after.substr(std::strlen(unit));
        if (next.empty() || next.starts_with(" ") || next.starts_with(")") ||
            next.starts_with("²")) {
          at_ += 1 + prefix.size() + std::strlen(unit);
          return factor;
        }
      }
    }
    return 1;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// Whether the step's numbers, put into its formula and worked out, give
// its result: to one part in 1e9 with numbers of 15 digits.
::testing::AssertionResult Agrees(const WorkedStep& step) {
  const std::optional<double> worked = Evaluator(step.substituted).Value();
  if (!worked) return ::testing::AssertionFailure() << "cannot read " << step.substituted;
  const double tolerance = 1e-9 * std::max(std::abs(step.value), 1e-300);
  if (std::abs(*worked - step.value) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << step.symbol << " = " << step.substituted << " is " << *worked << ", not " << step.value;
}

struct Circuit {
  Kind kind;
  Components parts;
};

// Every kind, with ideal parts and with each real part's resistance, away
// from any resonance (where a difference of nearly equal numbers would
// leave the 15 digits put in too few to check against).
std::vector<Circuit> Circuits() {
  std::vector<Circuit> circuits;
  for (Kind kind : kAllKinds) {
    const Components ideal{.resistance = 470,
                           .inductance = 22e-3,
                           .capacitance = 330e-9,
                           .voltage = 12,
                           .frequency = 2500};
    Components real = ideal;
    real.coilResistance = 3.3;
    real.capacitorResistance = 0.8;
    real.sourceResistance = 50;
    Components coilOnly = ideal;
    coilOnly.coilResistance = 12;
    circuits.push_back({kind, ideal});
    circuits.push_back({kind, real});
    circuits.push_back({kind, coilOnly});
  }
  return circuits;
}

std::string Described(const Circuit& circuit) {
  return std::string(KindName(circuit.kind)) +
         (HasRealParts(circuit.kind, circuit.parts) ? " with real parts" : "");
}

TEST(WorkedSolution, EveryQuantityOfTheReportHasOneStepWithTheAnalysisNumber) {
  for (const Circuit& circuit : Circuits()) {
    SCOPED_TRACE(Described(circuit));
    WorkingValues working;
    const CircuitAnalysis solved = Analyse(circuit.kind, circuit.parts, working);
    const std::vector<WorkedStep> steps = WorkedSolution(solved, working, 4);
    std::map<QuantityId, int> seen;
    for (const WorkedStep& step : steps) {
      if (!step.quantity) continue;
      ++seen[*step.quantity];
      const Quantity& q = solved[*step.quantity];
      ASSERT_TRUE(q.applies) << step.symbol;
      EXPECT_EQ(step.fault, q.fault) << step.symbol;
      if (q.HasValue()) {
        EXPECT_EQ(std::memcmp(&step.value, &q.value, sizeof q.value), 0) << step.symbol;
      }
    }
    for (const QuantityInfo& info : AllQuantities()) {
      EXPECT_EQ(seen[info.id], solved[info.id].applies ? 1 : 0) << info.key;
    }
  }
}

TEST(WorkedSolution, KeepingTheWorkingValuesChangesNoBitOfTheAnalysis) {
  for (const Circuit& circuit : Circuits()) {
    WorkingValues working;
    const CircuitAnalysis kept = Analyse(circuit.kind, circuit.parts, working);
    const CircuitAnalysis plain = Analyse(circuit.kind, circuit.parts);
    for (std::size_t q = 0; q < kQuantityCount; ++q) {
      EXPECT_EQ(std::memcmp(&kept.quantities[q].value, &plain.quantities[q].value, sizeof(double)),
                0)
          << Described(circuit) << " " << AllQuantities()[q].key;
    }
  }
}

TEST(WorkedSolution, EachFormulaWithItsNumbersGivesItsResult) {
  for (const Circuit& circuit : Circuits()) {
    SCOPED_TRACE(Described(circuit));
    WorkingValues working;
    const CircuitAnalysis solved = Analyse(circuit.kind, circuit.parts, working);
    int checked = 0;
    for (const WorkedStep& step : WorkedSolution(solved, working, kMostDigits)) {
      if (step.fault != Fault::None) continue;
      // Only a value found by a search, or one the circuit's shape gives
      // ("90°, since Re Z = 0 ..."), has nothing to put in.
      if (step.substituted.empty()) {
        EXPECT_TRUE(step.formula.find("found by a search") != std::string::npos ||
                    step.formula.find(", since ") != std::string::npos)
            << step.symbol << " = " << step.formula;
        continue;
      }
      EXPECT_TRUE(Agrees(step));
      ++checked;
    }
    EXPECT_GT(checked, 8);
  }
}

// The circuits whose analysis takes another way: a short, a resonance with
// nothing to limit it, an open tank. Their steps still agree with their
// results, and a step without a number names its fault.
TEST(WorkedSolution, ShortsAndUnlimitedResonancesAgreeToo) {
  const Components lc{.inductance = 1,
                      .capacitance = 1,
                      .voltage = 10,
                      .frequency = 0.15915494309189535};  // ω = 1: at resonance
  Components shorted{.resistance = 0,
                     .inductance = 22e-3,
                     .capacitance = 330e-9,
                     .voltage = 12,
                     .frequency = 2500};
  Components shortedWithSource = shorted;
  shortedWithSource.sourceResistance = 50;
  Components shortedWithCoil = shorted;
  shortedWithCoil.coilResistance = 3;
  const Circuit circuits[] = {
      {Kind::SeriesLC, lc},
      {Kind::ParallelLC, lc},
      {Kind::SeriesRLC, shorted},
      {Kind::ParallelRLC, shorted},
      {Kind::ParallelRL, shorted},
      {Kind::ParallelRLC, shortedWithSource},
      {Kind::ParallelRC, shortedWithCoil},
      {Kind::ParallelRLC, shortedWithCoil},
  };
  for (const Circuit& circuit : circuits) {
    SCOPED_TRACE(Described(circuit) + " R=" + std::to_string(circuit.parts.resistance));
    WorkingValues working;
    const CircuitAnalysis solved = Analyse(circuit.kind, circuit.parts, working);
    for (const WorkedStep& step : WorkedSolution(solved, working, kMostDigits)) {
      if (step.fault != Fault::None) {
        // The fault is named where the result would be: "(zero impedance)".
        EXPECT_NE(step.shown.find(FaultName(step.fault)), std::string::npos) << step.symbol;
        EXPECT_TRUE(step.shown.starts_with("(")) << step.shown;
      } else if (!step.substituted.empty()) {
        EXPECT_TRUE(Agrees(step));
      }
    }
  }
}

// The check itself: a step with a wrong number put in, or with a wrong
// formula, no longer agrees with its result.
TEST(WorkedSolution, APlantedWrongStepIsCaught) {
  const Components parts{.resistance = 470,
                         .inductance = 22e-3,
                         .capacitance = 330e-9,
                         .voltage = 12,
                         .frequency = 2500};
  WorkingValues working;
  const CircuitAnalysis solved = Analyse(Kind::SeriesRLC, parts, working);
  std::vector<WorkedStep> steps = WorkedSolution(solved, working, kMostDigits);
  std::map<std::string, WorkedStep> bySymbol;
  for (const WorkedStep& step : steps) bySymbol[step.symbol] = step;
  for (const char* symbol : {"XL", "Im Z", "I", "F1"}) ASSERT_TRUE(Agrees(bySymbol[symbol]));

  const auto planted = [](WorkedStep step, std::string_view from, std::string_view to) {
    const std::size_t at = step.substituted.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << step.substituted;
    if (at != std::string::npos) step.substituted.replace(at, from.size(), to);
    return step;
  };
  // A wrong number put in: C's value where L's belongs.
  const std::string l = FormatEngineering(22e-3, kMostDigits, "H");
  const std::string c = FormatEngineering(330e-9, kMostDigits, "F");
  EXPECT_FALSE(Agrees(planted(bySymbol["XL"], l, c)));
  // Wrong formulas: a product for a quotient, a sum for a difference, a
  // lost square.
  EXPECT_FALSE(Agrees(planted(bySymbol["I"], "/", "×")));
  EXPECT_FALSE(Agrees(planted(bySymbol["Im Z"], "−", "+")));
  EXPECT_FALSE(Agrees(planted(bySymbol["F1"], "²", "")));
}

TEST(WorkedSolution, FormulasNameTheirInputsAndTheNumbersCarryUnits) {
  const Components parts{
      .resistance = 100, .inductance = 10e-3, .capacitance = 1e-6, .voltage = 1, .frequency = 1000};
  WorkingValues working;
  const CircuitAnalysis solved = Analyse(Kind::SeriesRLC, parts, working);
  const std::vector<WorkedStep> steps = WorkedSolution(solved, working, 4);
  ASSERT_GE(steps.size(), 6u);
  EXPECT_EQ(steps[0].symbol, "XL");
  EXPECT_EQ(steps[0].formula, "2π × F × L");
  EXPECT_EQ(steps[0].substituted, "2π × 1.000 kHz × 10.00 mH");
  EXPECT_EQ(steps[0].shown, "62.83 Ω");
  const auto z = std::find_if(steps.begin(), steps.end(),
                              [](const WorkedStep& s) { return s.symbol == "|Z|"; });
  ASSERT_NE(z, steps.end());
  EXPECT_EQ(z->formula, "√((Re Z)² + (Im Z)²)");
  EXPECT_EQ(z->substituted, "√((100.0 Ω)² + (-96.32 Ω)²)");
  const auto pf = std::find_if(steps.begin(), steps.end(),
                               [](const WorkedStep& s) { return s.symbol == "PF"; });
  ASSERT_NE(pf, steps.end());
  EXPECT_EQ(pf->remark, "leading");
}

}  // namespace
}  // namespace keldrix::analysis
