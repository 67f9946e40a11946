// Each NAME=VALUE word read on its own, in any order, once; then the
// circuit as a whole checked against the analysis's rules.
#include "cli/engineering_inputs.h"

#include <cctype>

#include "analysis/engineering_value.h"
#include "cli/suggestion.h"

namespace keldrix::cli {
namespace {

using analysis::Kind;
using analysis::Unit;

// Turns command-line words such as series-rl, R=10 and F=50 into a circuit kind and its component
// values, or into one error message. The first word settles the kind, which decides what letters
// the other words may use. Each of those is matched to a row of a shared letter table, which
// supplies its name for messages, its unit for parsing and the member to store into. Missing
// letters and the circuit as a whole are checked last, and the first problem found ends the
// reading.
struct ValueName {
  char letter;
  const char* name;
  Unit unit;
  double analysis::Components::*part;
};

// A row's position also indexes the given and words arrays in ReadSweptCircuit, and missing values
// are reported in this order: a series-rlc circuit lacking both R and C is told about R.
constexpr ValueName kValueNames[] = {
    {'R', "resistance", Unit::Ohm, &analysis::Components::resistance},
    {'L', "inductance", Unit::Henry, &analysis::Components::inductance},
    {'C', "capacitance", Unit::Farad, &analysis::Components::capacitance},
    {'V', "voltage", Unit::Volt, &analysis::Components::voltage},
    {'F', "frequency", Unit::Hertz, &analysis::Components::frequency},
};

bool KindHas(Kind kind, char letter) {
  switch (letter) {
    case 'R':
      return analysis::HasResistor(kind);
    case 'L':
      return analysis::HasInductor(kind);
    case 'C':
      return analysis::HasCapacitor(kind);
    // V and F land here: a source voltage and a frequency go with any kind, so just R, L and C can
    // be refused.
    default:
      return true;
  }
}

}  // namespace

std::string AllKindNames() {
  std::string names;
  for (Kind kind : analysis::kAllKinds) {
    if (!names.empty()) names += ' ';
    names += analysis::KindName(kind);
  }
  return names;
}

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
  // The null character matches no letter in the table, so with a frequency given nothing counts as
  // swept and F becomes required.
  return ReadSweptCircuit(operands, frequencyGiven ? '\0' : 'F', error);
}

std::optional<NamedCircuit> ReadSweptCircuit(const std::vector<std::string>& operands, char swept,
                                             std::string& error) {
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
  for (std::size_t k = 1; k < operands.size(); ++k) {
    const std::string& word = operands[k];
    const std::size_t equals = word.find('=');
    const ValueName* named = nullptr;
    // The equals sign must be the second character: =5 has it at 0, RL=5 at 2. This also keeps
    // substr(2) below in range, where R= yields empty text.
    if (equals == 1) {
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
      for (const ValueName& candidate : kValueNames) {
        if (candidate.letter == letter) named = &candidate;
      }
    }
    if (!named) {
      error = "\"" + word + "\" is not NAME=VALUE with NAME one of R L C V F";
      return std::nullopt;
    }
    const std::string letter(1, named->letter);
    if (!KindHas(*kind, named->letter)) {
      error = letter + ": a " + kindName + " circuit has no " + named->name;
      return std::nullopt;
    }
    if (named->letter == swept) {
      error = swept == 'F' ? "F: a sweep sets the frequency itself (give --from and --to)"
                           : letter + ": --vary " + letter + " sets the " + named->name +
                                 " itself (give --from and --to)";
      return std::nullopt;
    }
    const std::size_t index = static_cast<std::size_t>(named - kValueNames);
    // The index comes from the uppercased letter, so r=1 followed by R=2 is refused as a repeat.
    if (given[index]) {
      error = letter + " is given twice";
      return std::nullopt;
    }
    given[index] = true;
    words[index] = word;
    const analysis::EngineeringValue read =
        analysis::ParseEngineeringValue(std::string_view(word).substr(2), named->unit);
    if (!read.Read()) {
      error = word + ": " + read.refusal;
      return std::nullopt;
    }
    circuit.parts.*(named->part) = read.value;
  }
  for (std::size_t index = 0; index < std::size(kValueNames); ++index) {
    const ValueName& named = kValueNames[index];
    if (given[index] || !KindHas(*kind, named.letter)) continue;
    if (named.letter == swept) continue;
    error = "a " + kindName + " circuit needs " + std::string(1, named.letter) + "= (its " +
            named.name + ")";
    return std::nullopt;
  }
  // The swept part is still 0, which would be refused for L, C or F. A 1 stands in for it in a
  // copy, so the returned circuit keeps its 0.
  analysis::Components checked = circuit.parts;
  for (const ValueName& named : kValueNames) {
    if (named.letter == swept) checked.*(named.part) = 1;  // each point is checked by the sweep
  }
  if (const auto refusal = analysis::RefusalOf(*kind, checked)) {
    // Led by the argument refused, as the other refusals of a value are.
    error = *refusal;
    for (std::size_t index = 0; index < std::size(kValueNames); ++index) {
      const std::string part = "the " + std::string(kValueNames[index].name) + " ";
      // A refusal that starts with "the inductance " is put behind the word typed for L, such as
      // L=0. If no name matches, the bare refusal stays.
      if (!words[index].empty() && refusal->rfind(part, 0) == 0) {
        error = words[index] + ": " + *refusal;
      }
    }
    return std::nullopt;
  }
  return circuit;
}

}  // namespace keldrix::cli
