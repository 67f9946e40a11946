// Values typed on the command line, taken as the program's fields take
// them: the field's width, its entry routine with its multiplier letters,
// the 600 V limit of the source voltage.
//
// A text the field would refuse is refused here too, with the reason in
// words; where the field would simply open again, the command line has no
// second chance to offer and stops.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "circuits/circuit_presentation.h"

namespace keldrix::cli {

// How one field takes its text.
struct FieldRules {
  int width;          // at most this many characters fit
  bool submultiple;   // p n u m letters (else k and M/m)
  float largest = 0;  // values above it are refused when positive
};

FieldRules RulesOf(CircuitValue value);

// The outcome of typing `utf8` into a field: the number and the text as
// the field keeps it (code page 437), or why it was refused.
struct TypedValue {
  float number = 0;
  std::string text;
  std::string refusal;  // empty when accepted
};

TypedValue TypeIntoField(std::string_view utf8, const FieldRules& rules);

// The letter of a value on the command line (R L C V F) and its name.
std::optional<CircuitValue> ValueOfLetter(std::string_view letter);
char LetterOf(CircuitValue value);
std::string_view NameOf(CircuitValue value);

}  // namespace keldrix::cli
