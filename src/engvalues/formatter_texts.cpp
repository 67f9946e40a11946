// The texts of the seven unit formatters.
//
// The template formatters pick a decimal prefix by thresholds that lie
// just below each unit boundary, so that a value which would round up to
// 1000 of a smaller unit is shown as 1 of the next. The digit formatters
// cut the decimal text of the value into a fixed-width text with kHz/MHz
// or kΩ/MΩ, dropping (not rounding) the digits that do not fit.
#include "engvalues/formatter_texts.h"

#include <string_view>

#include "engvalues/decimal_text.h"
#include "engvalues/format_using.h"
#include "platform/cp437.h"

namespace keldrix {
namespace {

constexpr float kNanoThreshold = 9.991e-7f;
constexpr float kMicroThreshold = 0.000999f;
constexpr float kMilliThreshold = 0.999f;
constexpr float kKiloThreshold = 999.0f;
constexpr double kNanoScale = static_cast<double>(1e9f);
constexpr double kMicroScale = static_cast<double>(1e6f);
constexpr double kMilliScale = static_cast<double>(1000.0f);
constexpr double kKiloDivisor = static_cast<double>(1000.0f);

// The template of each tier, smallest unit first.
struct UnitTemplates {
  std::string nano, micro, milli, whole;
};

const UnitTemplates& CurrentTemplates() {
  static const UnitTemplates templates{"###.##nA", Cp437FromUtf8("###.##µA"), "###.##mA",
                                       "###.###A"};
  return templates;
}

const UnitTemplates& VoltageTemplates() {
  static const UnitTemplates templates{"###.##nV", Cp437FromUtf8("###.##µV"), "###.##mV",
                                       "####.##V"};
  return templates;
}

const UnitTemplates& PowerTemplates() {
  static const UnitTemplates templates{"###.##nW", Cp437FromUtf8("###.##µW"), "###.##mW",
                                       "###.###W"};
  return templates;
}

constexpr std::string_view kKilowattTemplate = "###.##kW";
constexpr std::string_view kPercentTemplate = " ###.#%";

const std::string& AngleTemplate() {
  static const std::string text = Cp437FromUtf8(" ###.#°");
  return text;
}

// The first true test wins; a negative value is below every threshold.
// Returns false when the value belongs to the whole-unit tier.
bool ScaledBelowOne(float value, const UnitTemplates& templates, std::string& text) {
  const double v = value;
  if (value < kNanoThreshold) {
    text = FormatUsing(templates.nano, v * kNanoScale);
  } else if (value < kMicroThreshold) {
    text = FormatUsing(templates.micro, v * kMicroScale);
  } else if (value < kMilliThreshold) {
    text = FormatUsing(templates.milli, v * kMilliScale);
  } else {
    return false;
  }
  return true;
}

const std::string& OhmSign() {
  static const std::string text = Cp437FromUtf8("Ω");
  return text;
}
const std::string& KiloOhms() {
  static const std::string text = Cp437FromUtf8("kΩ");
  return text;
}
const std::string& MegaOhms() {
  static const std::string text = Cp437FromUtf8("MΩ");
  return text;
}
constexpr std::string_view kNoOhmFraction = ".000";
constexpr std::string_view kHertz = "Hz";
constexpr std::string_view kKilohertz = "kHz";
constexpr std::string_view kMegahertz = "MHz";

// Characters `first` to `first + count - 1` of `s`, counted from 1.
std::string Chars(const std::string& s, std::size_t first, std::size_t count) {
  return s.substr(first - 1, count);
}

}  // namespace

std::string CurrentText(float value) {
  std::string text;
  if (!ScaledBelowOne(value, CurrentTemplates(), text)) {
    text = FormatUsing(CurrentTemplates().whole, value);
  }
  return text;
}

std::string VoltageText(float value) {
  std::string text;
  if (!ScaledBelowOne(value, VoltageTemplates(), text)) {
    text = FormatUsing(VoltageTemplates().whole, value);
  }
  return text;
}

std::string PowerText(float value) {
  std::string text;
  if (ScaledBelowOne(value, PowerTemplates(), text)) return text;
  if (value < kKiloThreshold) return FormatUsing(PowerTemplates().whole, value);
  return FormatUsing(kKilowattTemplate, static_cast<double>(value) / kKiloDivisor);
}

std::string PercentText(float value) {
  return FormatUsing(kPercentTemplate, value);
}

std::string AngleText(float value) {
  return FormatUsing(AngleTemplate(), value);
}

std::optional<PlacedText> FrequencyText(float value, int column) {
  std::string t = DecimalText(value);
  if (const std::size_t point = t.find('.'); point != std::string::npos) t.erase(point);
  switch (t.size()) {
    case 2:
    case 3:
    case 4:  // whole hertz, right-aligned
      return PlacedText{t + std::string(kHertz), column + 5 - static_cast<int>(t.size())};
    case 5:
      return PlacedText{Chars(t, 1, 2) + "." + Chars(t, 3, 1) + std::string(kKilohertz), column};
    case 6:
      return PlacedText{Chars(t, 1, 3) + "." + Chars(t, 4, 1) + std::string(kKilohertz),
                        column - 1};
    case 7:
      return PlacedText{Chars(t, 1, 4) + std::string(kKilohertz), column};
    case 8:
      return PlacedText{Chars(t, 1, 2) + "." + Chars(t, 3, 1) + std::string(kMegahertz), column};
    case 9:
      return PlacedText{Chars(t, 1, 3) + std::string(kMegahertz), column + 1};
    default:
      return std::nullopt;
  }
}

std::optional<std::string> OhmsText(float value) {
  std::string s = DecimalText(value);
  if (!s.empty() && s.front() == ' ') s.erase(0, 1);
  const std::size_t point = s.find('.');
  const bool hasPoint = point != std::string::npos;
  const std::size_t n = hasPoint ? point : s.size();
  switch (n) {
    case 1:
    case 2:
    case 3: {  // whole ohms, up to three decimals cut from the fraction
      const std::string lead(4 - n, ' ');
      if (!hasPoint) return lead + s + std::string(kNoOhmFraction) + OhmSign();
      return lead + s.substr(0, n) + "." + s.substr(point + 1, 3) + OhmSign();
    }
    case 4:
      return "  " + Chars(s, 1, 1) + "." + Chars(s, 2, 3) + KiloOhms();
    case 5:
      return " " + Chars(s, 1, 2) + "." + Chars(s, 3, 3) + KiloOhms();
    case 6:
      return Chars(s, 1, 3) + "." + Chars(s, 4, 3) + KiloOhms();
    case 7:
      return "  " + Chars(s, 1, 1) + "." + Chars(s, 2, 3) + MegaOhms();
    case 8:
      return "  " + Chars(s, 1, 2) + "." + Chars(s, 3, 2) + MegaOhms();
    default:
      return std::nullopt;  // below 1 (no integer digit), or 10^8 and more
  }
}

}  // namespace keldrix
