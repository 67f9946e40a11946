// Reading a circuit's NAME=VALUE words: each value typed into its own
// field, in any order, once.
#include "cli/screen/circuit_arguments.h"

#include <algorithm>

#include "circuits/circuit_presentation.h"
#include "cli/screen/typed_values.h"

namespace keldrix::cli {
namespace {

// Translates circuit kinds to and from their command-line names and turns NAME=VALUE words into
// CircuitInputs. One table serves the name lookups in both directions and the printed list.
// CircuitArguments checks the words against the slots PresentationOf lists for the kind, then
// walks the same slots for values not given, so a change to a kind's slots alters both checks at
// once.
struct KindEntry {
  CircuitKind kind;
  std::string_view name;
};

// KindName indexes this table with MenuKeyOf(kind) - 1, so the entries must stand in menu key
// order: key 1 is the first entry.
constexpr KindEntry kKinds[] = {
    {CircuitKind::SeriesRL, "series-rl"},     {CircuitKind::SeriesRC, "series-rc"},
    {CircuitKind::SeriesLC, "series-lc"},     {CircuitKind::SeriesRLC, "series-rlc"},
    {CircuitKind::ParallelRL, "parallel-rl"}, {CircuitKind::ParallelRC, "parallel-rc"},
    {CircuitKind::ParallelLC, "parallel-lc"}, {CircuitKind::ParallelRLC, "parallel-rlc"},
};

bool KindAsks(CircuitKind kind, CircuitValue value) {
  const auto& slots = PresentationOf(kind).slots;
  return std::any_of(slots.begin(), slots.end(),
                     [&](const ValueSlot& slot) { return slot.value == value; });
}

}  // namespace

std::string_view KindName(CircuitKind kind) {
  return kKinds[MenuKeyOf(kind) - 1].name;
}

std::optional<CircuitKind> KindOfName(std::string_view name) {
  for (const KindEntry& entry : kKinds) {
    if (entry.name == name) return entry.kind;
  }
  return std::nullopt;
}

std::string KindNames() {
  std::string names;
  for (const KindEntry& entry : kKinds) {
    if (!names.empty()) names += ' ';
    names += entry.name;
  }
  return names;
}

std::optional<CircuitInputs> CircuitArguments(CircuitKind kind,
                                              const std::vector<std::string>& words,
                                              bool frequencyGiven, std::string& error) {
  CircuitInputs inputs;
  // Indexed by the numeric value of CircuitValue, so the enumerators must stay within 0 to 4; a
  // sixth value needs a larger array.
  bool given[5] = {};
  const std::string kind_name(KindName(kind));
  for (const std::string& word : words) {
    const std::size_t equals = word.find('=');
    // Without an '=', equals is npos and substr takes the whole word. The next test then refuses
    // it: a bare "R" may name a value but fails on npos.
    const auto value = ValueOfLetter(std::string_view(word).substr(0, equals));
    if (equals == std::string::npos || !value) {
      error = "\"" + word + "\" is not NAME=VALUE with NAME one of R L C V F";
      return std::nullopt;
    }
    const char letter = LetterOf(*value);
    if (!KindAsks(kind, *value)) {
      error = std::string(1, letter) + ": a " + kind_name + " circuit has no " +
              std::string(NameOf(*value));
      return std::nullopt;
    }
    if (*value == CircuitValue::Frequency && !frequencyGiven) {
      error = "F: a sweep sets the frequency itself (give --from and --to)";
      return std::nullopt;
    }
    const int index = static_cast<int>(*value);
    if (given[index]) {
      error = std::string(1, letter) + " is given twice";
      return std::nullopt;
    }
    given[index] = true;
    // The split is at the first '=', so "R=1=2" hands "1=2" to TypeIntoField.
    TypedValue typed = TypeIntoField(std::string_view(word).substr(equals + 1), RulesOf(*value));
    if (!typed.refusal.empty()) {
      error = std::string(1, letter) + "=" + word.substr(equals + 1) + ": the " +
              std::string(NameOf(*value)) + " " + typed.refusal;
      return std::nullopt;
    }
    NumberOf(inputs, *value) = typed.number;
    TextOf(inputs, *value) = std::move(typed.text);
  }
  // Runs after all the words are read, so their order does not matter; the first slot without a
  // value is the one reported. In a sweep the frequency keeps what CircuitInputs starts with.
  for (const ValueSlot& slot : PresentationOf(kind).slots) {
    if (slot.value == CircuitValue::Frequency && !frequencyGiven) continue;
    if (!given[static_cast<int>(slot.value)]) {
      error = "a " + kind_name + " circuit needs " + std::string(1, LetterOf(slot.value)) +
              "= (its " + std::string(NameOf(slot.value)) + ")";
      return std::nullopt;
    }
  }
  return inputs;
}

}  // namespace keldrix::cli
