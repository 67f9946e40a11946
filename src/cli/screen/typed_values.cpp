// Typing a command-line value into a field: the same entry rules as the
// data entry window, and a reason for every refusal.
#include "cli/screen/typed_values.h"

#include <cctype>
#include <string>

#include "engvalues/entry_rules.h"
#include "platform/cp437.h"
#include "toolkit/fault.h"

namespace keldrix::cli {

// Turns command-line text into a circuit value under an entry field's rules, and maps values to
// their letters and names. RulesOf takes the field of the series RLC kind whatever the circuit,
// and sets an upper limit for the voltage alone. TypeIntoField applies such rules in turn:
// characters, width, entry routine, limit. The first failure fills in the refusal and returns, so
// the number is set only for accepted text.
FieldRules RulesOf(CircuitValue value) {
  const ValueEntry entry = EntryOf(value, CircuitKind::SeriesRLC);
  FieldRules rules{entry.fieldWidth, entry.submultiple};
  if (value == CircuitValue::Voltage) rules.largest = kMaximumVoltage;
  return rules;
}

TypedValue TypeIntoField(std::string_view utf8, const FieldRules& rules) {
  TypedValue typed;
  typed.text = Cp437FromUtf8(utf8);
  for (const char c : typed.text) {
    // Without the cast, a signed char would make codes above 127 negative, and a letter such as µ
    // would be refused as a control character.
    if (static_cast<unsigned char>(c) < ' ') {
      typed.refusal = "holds a control character, which the field does not take";
      return typed;
    }
  }
  // Measured after the conversion, so µ counts as one character although it takes two bytes in
  // UTF-8.
  if (static_cast<int>(typed.text.size()) > rules.width) {
    typed.refusal = "is longer than the field's " + std::to_string(rules.width) + " characters";
    return typed;
  }
  std::optional<float> accepted;
  try {
    accepted =
        rules.submultiple ? SubmultipleEntryValue(typed.text) : MultipleEntryValue(typed.text);
  } catch (const Fault&) {
    typed.refusal = "is beyond the range of a single-precision number";
    return typed;
  }
  // The entry routine gives no reason with an absent value, so the wording is chosen from the text
  // and the kind of field.
  if (!accepted) {
    if (typed.text.empty()) {
      typed.refusal = "is empty";
    } else if (rules.submultiple) {
      typed.refusal = "must start with a digit, \"-\" or \".\"";
    } else {
      typed.refusal = "is refused: 0 is not a value here";
    }
    return typed;
  }
  // A limit of 0 means none, and a value equal to the limit is accepted.
  if (rules.largest > 0 && *accepted > rules.largest) {
    typed.refusal =
        "is above the limit of " + std::to_string(static_cast<int>(rules.largest)) + " V";
    return typed;
  }
  typed.number = *accepted;
  return typed;
}

std::optional<CircuitValue> ValueOfLetter(std::string_view letter) {
  // Longer or empty text is no letter, and lower case is accepted.
  if (letter.size() != 1) return std::nullopt;
  switch (std::toupper(static_cast<unsigned char>(letter[0]))) {
    case 'R':
      return CircuitValue::Resistance;
    case 'L':
      return CircuitValue::Inductance;
    case 'C':
      return CircuitValue::Capacitance;
    case 'V':
      return CircuitValue::Voltage;
    case 'F':
      return CircuitValue::Frequency;
    default:
      return std::nullopt;
  }
}

// The letters must stand in the order of CircuitValue's enumerators, since the value is used as an
// index without a range check; the names below follow the same rule.
char LetterOf(CircuitValue value) {
  constexpr char kLetters[] = {'R', 'L', 'C', 'V', 'F'};
  return kLetters[static_cast<int>(value)];
}

std::string_view NameOf(CircuitValue value) {
  constexpr std::string_view kNames[] = {"resistance", "inductance", "capacitance",
                                         "source voltage", "frequency"};
  return kNames[static_cast<int>(value)];
}

}  // namespace keldrix::cli
