// `keldrix convert` in the engineer's mode: an impedance between its
// rectangular form R + jX and its polar form Z∠θ, in double precision and
// for any angle; --screen hands it to the conversion screens' arithmetic.
//
// JSON: {"way": "rect" | "polar", "inputs": {...}, "quantities": {<key>:
// {"value", "unit", "fault"}}} with the keys resistance, reactance (ohms),
// impedance (ohms) and angle (degrees); rect gives impedance and angle,
// polar resistance and reactance. CSV: "quantity,value,unit,fault".
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/engineering_text.h"
#include "analysis/engineering_value.h"
#include "cli/front/command_line.h"
#include "cli/front/commands.h"
#include "cli/front/report_text.h"

namespace keldrix::cli {
namespace {

// Radians are multiplied by this to give degrees, and degrees divided by it to give radians.
constexpr double kDegreesPerRadian = 180 / 3.141592653589793238462643383279;
// Affects the text report only; JSON and CSV write values with ShortestText.
constexpr int kDefaultDigits = 4;

// One line of a report. `key` names it in JSON and CSV, `name` and `symbol` in the text form. The
// pointers are not owned; ConvertCommand fills them with string literals.
struct Figure {
  const char* key;
  const char* name;
  const char* symbol;
  const char* unit;
  double value;
  // When set, it takes the value's place: null in JSON, an empty field in CSV, the fault in
  // brackets in the text.
  const char* fault;  // nullptr when it has its value
};

// Refusals come out as "R <text>: <reason>", and the caller puts "rect: " or "polar: " in front.
// `error` is left alone on success.
std::optional<double> ReadValue(const std::string& text, analysis::Unit unit, const char* name,
                                std::string& error) {
  const analysis::EngineeringValue read = analysis::ParseEngineeringValue(text, unit);
  if (!read.Read()) {
    error = std::string(name) + " " + text + ": " + read.refusal;
    return std::nullopt;
  }
  // A value can be read and still be infinite, which would make hypot, atan2, cos and sin give
  // meaningless figures.
  if (!std::isfinite(read.value)) {
    error = std::string(name) + " " + text + ": must be finite";
    return std::nullopt;
  }
  return read.value;
}

// Builds the whole report as one string and writes it once. --json is tested first, so it wins if
// --csv is present too.
void WriteFigures(const Invocation& words, const char* way, const std::vector<Figure>& inputs,
                  const std::vector<Figure>& results, int digits, OutputSink& out) {
  if (words.Has("--json")) {
    std::string text = "{\n  \"way\": " + JsonString(way) + ",\n  \"inputs\": {";
    const char* separator = "";
    for (const Figure& input : inputs) {
      // An input's fault is not looked at here or in the CSV rows: both calls in ConvertCommand
      // leave it null.
      text += separator + JsonString(input.key) + ": " + analysis::ShortestText(input.value);
      separator = ", ";
    }
    text += "},\n  \"quantities\": {\n";
    separator = "";
    for (const Figure& f : results) {
      // The brackets are needed: two plain C strings cannot be added, so the indent must join
      // JsonString's result first.
      text += separator + ("    " + JsonString(f.key)) +
              ": {\"value\": " + (f.fault ? "null" : analysis::ShortestText(f.value)) +
              ", \"unit\": " + JsonString(f.unit) +
              ", \"fault\": " + (f.fault ? JsonString(f.fault) : "null") + "}";
      separator = ",\n";
    }
    out.Write(text + "\n  }\n}\n");
    return;
  }
  if (words.Has("--csv")) {
    std::string text = "quantity,value,unit,fault\n";
    for (const Figure& input : inputs) {
      // The last comma leaves the fault field empty, keeping four columns in each row.
      text += std::string(input.key) + "," + analysis::ShortestText(input.value) + "," +
              input.unit + ",\n";
    }
    for (const Figure& f : results) {
      // A faulted angle gives "angle,,°,zero impedance": the unit stays, the value is empty.
      text += std::string(f.key) + "," + (f.fault ? "" : analysis::ShortestText(f.value)) + "," +
              f.unit + "," + (f.fault ? f.fault : "") + "\n";
    }
    out.Write(text);
    return;
  }
  std::string text =
      std::string(way) == "rect" ? "rectangular to polar\n" : "polar to rectangular\n";
  auto line = [&](const Figure& f) {
    std::string name = f.name, symbol = f.symbol;
    // resize pads, but would also cut a name over 12 bytes; the longest in use, "resistance", has
    // 10. Bytes equal columns here because names and symbols are ASCII; the Ω and ° come after the
    // padded fields.
    name.resize(12, ' ');
    symbol.resize(7, ' ');
    const std::string shown = f.fault ? "(" + std::string(f.fault) + ")"
                                      : analysis::FormatEngineering(f.value, digits, f.unit);
    text += "  " + name + symbol + shown + "\n";
  };
  for (const Figure& input : inputs) line(input);
  text += "\n";
  for (const Figure& f : results) line(f);
  out.Write(text);
}

}  // namespace

// An empty result means the operands are well formed, so ConvertCommand may index all three. The
// way is checked before the count, so "rect 3" is told which two values it needs.
std::string ConvertOperandsRefusal(const std::vector<std::string>& operands) {
  if (operands.empty() || (operands[0] != "rect" && operands[0] != "polar")) {
    return "say rect R X or polar Z ANGLE";
  }
  if (operands.size() != 3) {
    return operands[0] + ": needs two values, " +
           (operands[0] == "rect" ? "R and X" : "Z and ANGLE");
  }
  return "";
}

int ConvertCommand(const Invocation& words, CommandIo& io) {
  // Decided before the operands are looked at, since the screens' conversion reads them by its own
  // rules. --digits is refused there rather than silently dropped.
  if (words.Has("--screen")) {
    if (words.Has("--digits")) return Refuse(io, words, "--digits is not for --screen");
    return RunScreenConvert(words, io);
  }
  const std::vector<std::string>& plain = words.Operands();
  if (const std::string refusal = ConvertOperandsRefusal(plain); !refusal.empty()) {
    return Refuse(io, words, refusal);
  }
  const bool rect = plain[0] == "rect";
  int digits = kDefaultDigits;
  std::string error;
  if (!ReadDigits(words, digits, error)) return Refuse(io, words, error);
  if (rect) {
    const auto r = ReadValue(plain[1], analysis::Unit::Ohm, "R", error);
    if (!r) return Refuse(io, words, "rect: " + error);
    const auto x = ReadValue(plain[2], analysis::Unit::Ohm, "X", error);
    if (!x) return Refuse(io, words, "rect: " + error);
    // hypot avoids the overflow that squaring large values could cause. R = 3 and X = 4 give Z = 5
    // and an angle of about 53.13 degrees.
    const double z = std::hypot(*r, *x);
    // A zero impedance has no angle.
    const char* angleFault = z == 0 ? "zero impedance" : nullptr;
    // atan2 takes both signs into account, so R = -1, X = 0 gives 180 degrees. For R and X both
    // zero it returns a number rather than failing, so the fault has to be passed in.
    WriteFigures(
        words, "rect",
        {{"resistance", "resistance", "R", "Ω", *r, nullptr},
         {"reactance", "reactance", "X", "Ω", *x, nullptr}},
        {{"impedance", "impedance", "Z", "Ω", z, nullptr},
         {"angle", "angle", "PHASE", "°", std::atan2(*x, *r) * kDegreesPerRadian, angleFault}},
        digits, io.out);
    // The report has been written by now; the status only tells that one figure in it has no
    // value.
    return angleFault ? kSomeStepFaulted : kAllComputed;
  }
  const auto z = ReadValue(plain[1], analysis::Unit::Ohm, "Z", error);
  if (!z) return Refuse(io, words, "polar: " + error);
  // ReadValue checks only that the value is finite, so the sign of a magnitude is checked here.
  // Zero is allowed and gives R = X = 0.
  if (*z < 0) return Refuse(io, words, "polar: Z " + plain[1] + ": must be at least zero");
  const auto angle = ReadValue(plain[2], analysis::Unit::Degree, "ANGLE", error);
  if (!angle) return Refuse(io, words, "polar: " + error);
  // cos and sin take radians. Rounding shows at 90 degrees, where cos gives about 6e-17 instead of
  // 0, so R can come out tiny rather than zero.
  const double radians = *angle / kDegreesPerRadian;
  WriteFigures(words, "polar",
               {{"impedance", "impedance", "Z", "Ω", *z, nullptr},
                {"angle", "angle", "PHASE", "°", *angle, nullptr}},
               {{"resistance", "resistance", "R", "Ω", *z * std::cos(radians), nullptr},
                {"reactance", "reactance", "X", "Ω", *z * std::sin(radians), nullptr}},
               digits, io.out);
  return kAllComputed;
}

}  // namespace keldrix::cli
