// Each NAME=VALUE word read on its own, in any order, once; then the
// circuit as a whole checked against the analysis's rules.
#include "cli/engineering/circuit_inputs.h"

#include <cctype>
#include <cmath>

#include "analysis/engineering_value.h"
#include "cli/front/suggestion.h"

namespace keldrix::cli {
namespace {

using analysis::Kind;
using analysis::Unit;

// The values a circuit is given by. The first five are the circuit's own
// (each kind needs those it has); the rest are the resistances of real
// parts, each optional and zero when not given: the coil's winding
// resistance (DCR, or the coil's Q at a frequency, QL=Q@F), the
// capacitor's ESR and the source's internal resistance RS.
struct ValueName {
  // Compared with the upper-cased text before the "=", so a symbol written here in lower case
  // would match nothing.
  std::string_view symbol;
  // Goes into the messages, and has to agree with the wording of analysis::RefusalOf:
  // ReadSweptCircuit looks for "the <name> " at the start of a refusal to find the word to blame.
  const char* name;
  Unit unit;
  // DCR and QL point to the same member, which is why giving both is refused. A QL value is not
  // stored through this pointer but worked out once L is known.
  double analysis::Components::*part;
  // Also picks the wording when the kind lacks the value: a needed one is called by its name, an
  // optional one by the part it belongs to.
  bool needed;
};

// The row number also indexes `given` and `words` in ReadSweptCircuit. QL must stay last and DCR
// three rows before it, since both are found by position.
constexpr ValueName kValueNames[] = {
    {"R", "resistance", Unit::Ohm, &analysis::Components::resistance, true},
    {"L", "inductance", Unit::Henry, &analysis::Components::inductance, true},
    {"C", "capacitance", Unit::Farad, &analysis::Components::capacitance, true},
    {"V", "voltage", Unit::Volt, &analysis::Components::voltage, true},
    {"F", "frequency", Unit::Hertz, &analysis::Components::frequency, true},
    {"DCR", "coil's resistance", Unit::Ohm, &analysis::Components::coilResistance, false},
    {"ESR", "capacitor's ESR", Unit::Ohm, &analysis::Components::capacitorResistance, false},
    {"RS", "source's resistance", Unit::Ohm, &analysis::Components::sourceResistance, false},
    {"QL", "coil's Q", Unit::None, &analysis::Components::coilResistance, false},
};
// Nine rows make this 8, and kQl - 3 is then 5, the row of DCR.
constexpr std::size_t kQl = std::size(kValueNames) - 1;
// A second copy of the table's symbols, for the refusal of an unknown name; a new row has to be
// added here too.
constexpr const char* kNameList = "R L C V F DCR ESR RS QL";

// V, F and RS fall through to true, as does a symbol not listed here, so a new value that only
// some kinds have needs its own line.
bool KindHas(Kind kind, std::string_view symbol) {
  if (symbol == "R") return analysis::HasResistor(kind);
  if (symbol == "L" || symbol == "DCR" || symbol == "QL") return analysis::HasInductor(kind);
  if (symbol == "C" || symbol == "ESR") return analysis::HasCapacitor(kind);
  return true;
}

// The cast to unsigned char matters: std::toupper is undefined for a negative char, which a
// non-ASCII byte can be.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

// QL=Q@F: the coil's quality factor Q = 2πF·L/DCR at the frequency F, as
// datasheets give it. Both above zero and finite.
bool ReadCoilQuality(const std::string& word, std::string_view text, double& q, double& f,
                     std::string& error) {
  // Splits at the first "@"; a second one stays in the frequency's text and is left to the value
  // parser.
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos) {
    error = word + ": give the coil's Q at the frequency it holds for, as QL=Q@F (QL=50@100k)";
    return false;
  }
  const analysis::EngineeringValue quality =
      analysis::ParseEngineeringValue(text.substr(0, at), Unit::None);
  const analysis::EngineeringValue frequency =
      analysis::ParseEngineeringValue(text.substr(at + 1), Unit::Hertz);
  if (!quality.Read()) {
    error = word + ": the Q " + quality.refusal;
    return false;
  }
  if (!frequency.Read()) {
    error = word + ": the frequency " + frequency.refusal;
    return false;
  }
  // Written as a negated "greater than" so that NaN is refused too, since NaN > 0 is false;
  // infinity needs the second test.
  if (!(quality.value > 0) || !std::isfinite(quality.value)) {
    error = word + ": the coil's Q must be finite and above zero";
    return false;
  }
  if (!(frequency.value > 0) || !std::isfinite(frequency.value)) {
    error = word + ": the frequency of the coil's Q must be finite and above zero";
    return false;
  }
  // The outputs are set only here, after both checks, so a refusal leaves the caller's q and f as
  // they were.
  q = quality.value;
  f = frequency.value;
  return true;
}

std::string AllKindNames() {
  std::string names;
  for (Kind kind : analysis::kAllKinds) {
    if (!names.empty()) names += ' ';
    names += analysis::KindName(kind);
  }
  return names;
}

// Tries the exact name, then the nearest one, and lists all the names only when nothing is near.
// `error` is written only on failure.
std::optional<Kind> KindOfWord(const std::string& word, std::string& error) {
  if (const auto kind = analysis::KindOfName(word)) return kind;
  std::vector<std::string_view> names;
  for (Kind kind : analysis::kAllKinds) names.push_back(analysis::KindName(kind));
  error = "unknown circuit kind \"" + word + "\"";
  if (const auto near = Nearest(word, names)) {
    error += "; did you mean " + *near + "?";
  } else {
    error += "; one of " + AllKindNames();
  }
  return std::nullopt;
}

std::optional<NamedCircuit> ReadCircuit(const std::vector<std::string>& operands,
                                        bool frequencyGiven, std::string& error) {
  // A circuit without a frequency is read as a sweep of F: F is then not asked for, and an F= word
  // is refused rather than ignored.
  return ReadSweptCircuit(operands, frequencyGiven ? "" : "F", error);
}

std::optional<NamedCircuit> ReadSweptCircuit(const std::vector<std::string>& operands,
                                             std::string_view swept, std::string& error) {
  // Must come first, because operands.front() below needs at least one word.
  if (operands.empty()) {
    error = "which circuit? name a KIND: " + AllKindNames();
    return std::nullopt;
  }
  const auto kind = KindOfWord(operands.front(), error);
  if (!kind) return std::nullopt;
  NamedCircuit circuit{*kind, {}};
  const std::string kindName(analysis::KindName(*kind));
  bool given[std::size(kValueNames)] = {};
  std::string words[std::size(kValueNames)];
  double coilQ = 0, coilQAt = 0;
  // First pass: each word is judged on its own, in the order typed, and the first bad one ends the
  // reading. What depends on several words waits until after the loop.
  for (std::size_t k = 1; k < operands.size(); ++k) {
    const std::string& word = operands[k];
    const std::size_t equals = word.find('=');
    const ValueName* named = nullptr;
    if (equals != std::string::npos) {
      // Names are taken in either case, so "dcr=2" finds DCR. A word with no "=" or with an
      // unknown name leaves `named` null.
      const std::string symbol = Upper(std::string_view(word).substr(0, equals));
      for (const ValueName& candidate : kValueNames) {
        if (candidate.symbol == symbol) named = &candidate;
      }
    }
    if (!named) {
      error = "\"" + word + "\" is not NAME=VALUE with NAME one of " + kNameList;
      return std::nullopt;
    }
    const std::string letter(named->symbol);
    // Tested before the value is read, so L= for a series-rc circuit is answered with "has no
    // inductance" even if its number is malformed. RS does not reach this branch, as KindHas
    // accepts it for each kind.
    if (!KindHas(*kind, named->symbol)) {
      error = letter + ": a " + kindName + " circuit has no " +
              (named->needed            ? named->name
               : named->symbol == "ESR" ? "capacitor"
                                        : "coil");
      return std::nullopt;
    }
    if (!swept.empty() && named->symbol == swept) {
      error = swept == "F" ? "F: a sweep sets the frequency itself (give --from and --to)"
                           : letter + ": --vary " + letter + " sets the " + named->name +
                                 " itself (give --from and --to)";
      return std::nullopt;
    }
    // `named` points into the table, so the difference is its row number.
    const std::size_t index = static_cast<std::size_t>(named - kValueNames);
    // Works on rows, not spellings: "r=1 R=2" is a repeat as well.
    if (given[index]) {
      error = letter + " is given twice";
      return std::nullopt;
    }
    given[index] = true;
    // The word is kept whole so that a later refusal of the circuit can still quote what was
    // typed.
    words[index] = word;
    const std::string_view text = std::string_view(word).substr(equals + 1);
    // QL cannot become a resistance yet, because L may come later among the words; only Q and its
    // frequency are kept.
    if (index == kQl) {
      if (swept == "L") {
        error = word + ": --vary L changes the coil, and so its resistance for that Q; give DCR";
        return std::nullopt;
      }
      if (swept == "DCR") {
        error = word + ": --vary DCR sets the coil's resistance itself (give --from and --to)";
        return std::nullopt;
      }
      if (!ReadCoilQuality(word, text, coilQ, coilQAt, error)) return std::nullopt;
      continue;
    }
    const analysis::EngineeringValue read = analysis::ParseEngineeringValue(text, named->unit);
    if (!read.Read()) {
      error = word + ": " + read.refusal;
      return std::nullopt;
    }
    circuit.parts.*(named->part) = read.value;
  }
  // Second pass: the first missing value in table order is reported, whatever the order of the
  // words. DCR, ESR, RS and QL are skipped as not needed.
  for (std::size_t index = 0; index < std::size(kValueNames); ++index) {
    const ValueName& named = kValueNames[index];
    if (!named.needed || given[index] || !KindHas(*kind, named.symbol)) continue;
    if (!swept.empty() && named.symbol == swept) continue;
    error = "a " + kindName + " circuit needs " + std::string(named.symbol) + "= (its " +
            named.name + ")";
    return std::nullopt;
  }
  if (given[kQl]) {
    if (given[kQl - 3]) {
      error = "DCR and QL both give the coil's resistance: give one of them";
      return std::nullopt;
    }
    // Q = 2πF·L/DCR solved for DCR. With L = 1 mH and Q = 50 at 100 kHz: 628.3 / 50, about 12.57
    // ohms. L was checked as present above, and ReadCoilQuality has ruled out a zero Q.
    circuit.parts.coilResistance = analysis::kTwoPi * coilQAt * circuit.parts.inductance / coilQ;
  }
  // The swept value is still 0, which the analysis would refuse for L, C or F. A stand-by 1 goes
  // into this copy only; the returned circuit keeps its 0.
  analysis::Components checked = circuit.parts;
  for (const ValueName& named : kValueNames) {
    if (!swept.empty() && named.symbol == swept) {
      checked.*(named.part) = 1;  // each point is checked by the sweep
    }
  }
  if (const auto refusal = analysis::RefusalOf(*kind, checked)) {
    // Led by the argument refused, as the other refusals of a value are.
    error = *refusal;
    // Finds the word behind the refusal by its opening: one that starts "the inductance " is led
    // by the L= word. If no given value matches, the refusal stands as the analysis wrote it.
    for (std::size_t index = 0; index < std::size(kValueNames); ++index) {
      const std::string part = "the " + std::string(kValueNames[index].name) + " ";
      if (!words[index].empty() && refusal->rfind(part, 0) == 0) {
        error = words[index] + ": " + *refusal;
      }
    }
    return std::nullopt;
  }
  return circuit;
}

}  // namespace keldrix::cli
