// Values as engineers write them: "1.5k", "4k7", "10mH", "1 µF", "2R2",
// "1e-3", "1MHz". A pure function shared by the command line and the web
// pages, so that a value reads the same wherever it is typed.
//
// The forms, in this order:
//   number   digits with an optional point and an optional exponent,
//            an optional leading + or − ("1", "1.5", ".47", "2.2e-6")
//   prefix   optional, case-sensitive: f p n u µ m k M G T, K for kilo,
//            and meg (any case) for mega as circuit files write it
//            ("1.5k", "22n", "1meg"); at most one; not after degrees
//   point    instead of the point and the prefix, a prefix letter between
//            digits ("4k7" = 4.7k, "4u7", "1M2"), and for ohms R as a
//            point of its own ("2R2" = 2.2, "R47" = 0.47, "10R" = 10)
//   unit     optional, any case, the unit the value is in: Ω or ohm; H;
//            F; V; A; Hz; ° or deg. Spaces may stand between the number
//            and what follows it ("10 mH").
// A suffix that reads two ways (a capacitance "100f": femto, or farads in
// lower case) is refused naming both. Anything else is refused with the
// reason in words: a misread value is worse than none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keldrix::analysis {

enum class Unit {
  Ohm,
  Henry,
  Farad,
  Volt,
  Ampere,
  Hertz,
  Degree,
  None,  // a pure number, such as a quality factor
};

// "Ω", "H", "F", "V", "A", "Hz", "°"; "" for None.
std::string_view UnitSymbol(Unit unit);

// The unit whose symbol is `symbol` exactly ("Ω" is Ohm, "" None), so that
// a table that names a value's unit by its symbol (the swept values, the
// design targets, the quantities) is the one rule for reading that value.
std::optional<Unit> UnitOfSymbol(std::string_view symbol);

struct EngineeringValue {
  double value = 0;     // in the base unit: 4k7 is 4700
  std::string refusal;  // empty when the text was read

  bool Read() const { return refusal.empty(); }
};

// Reads `text` as a value in `unit`. A refusal says what was wrong and
// what was expected, without repeating the text itself ("the unit F does
// not fit: expected H"). Only the form is checked: whether the value is
// allowed (above zero, finite) is the caller's rule.
EngineeringValue ParseEngineeringValue(std::string_view text, Unit unit);

// A tolerance in percent as a fraction: "5", "5%" and "0.5 %" are 0.05,
// 0.05 and 0.005; nothing when `text` is not a plain number of percent.
std::optional<double> PercentFraction(std::string_view text);

}  // namespace keldrix::analysis
