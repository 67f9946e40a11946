// `keldrix step`: what the circuit does when its source is switched on at
// t = 0 (a DC step, or with --sine the sinusoid at F), as a table of
// points over time, CSV or JSON, or a chart; with the figures read off the
// curve (analysis/time_response.h) ahead of the points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/engineering_text.h"
#include "analysis/engineering_value.h"
#include "analysis/ignoring_case.h"
#include "analysis/time_response.h"
#include "chart/chart_json.h"
#include "chart/chart_layout.h"
#include "chart/chart_model.h"
#include "chart/step_chart.h"
#include "chart/svg_chart.h"
#include "chart/text_chart.h"
#include "cli/engineering/circuit_inputs.h"
#include "cli/front/command_line.h"
#include "cli/front/commands.h"
#include "cli/front/report_text.h"

namespace keldrix::cli {
namespace {

using analysis::TimeFigures;
using analysis::TimeQuantity;
using analysis::TimeResponse;

// A value typed as engineers write it, in `unit` (s for seconds is read as
// a pure number with its unit letter taken off).
bool ReadValue(const std::string& what, std::string text, analysis::Unit unit, double& value,
               std::string& error) {
  if (unit == analysis::Unit::None && !text.empty() && text.back() == 's') text.pop_back();
  // The refusal is prefixed with `what`, so the user sees which word was wrong. `value` is written
  // only on success; after a refusal it still holds what the caller put there.
  const analysis::EngineeringValue read = analysis::ParseEngineeringValue(text, unit);
  if (!read.Read()) {
    error = what + ": " + read.refusal;
    return false;
  }
  // A text can be read as a number and still be infinite, so finiteness is tested apart from the
  // parse.
  if (!std::isfinite(read.value)) {
    error = what + ": a finite number";
    return false;
  }
  value = read.value;
  return true;
}

// The reports' rows are gathered into pieces of about this size before
// each is written.
constexpr std::size_t kPiece = 32 * 1024;

// A table's cell for a value the doubles cannot hold.
constexpr std::string_view kPastTheDoubles = "(overflow)";

std::string Shown(double value, int digits, std::string_view unit) {
  return analysis::FormatEngineering(value, digits, unit);
}

std::string Number(std::optional<double> value) {
  // JSON has no infinity or NaN, so these become null just as an absent figure does, and a reader
  // of the output cannot tell the two apart.
  return value && std::isfinite(*value) ? analysis::ShortestText(*value) : "null";
}

// Appends `text` to `row`, right-aligned in `width` cells (µ and Ω take one
// cell but two bytes).
void AppendRightAligned(std::string& row, const std::string& text, std::size_t width) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "5 Ω" is four bytes but
  // three cells. A text already wider than `width` is appended whole, so its row shifts but no
  // digit is lost.
  std::size_t cells = 0;
  for (unsigned char c : text) cells += (c & 0xC0) != 0x80;
  if (cells < width) row.append(width - cells, ' ');
  row += text;
}

std::string OrderName(analysis::ResponseOrder order) {
  switch (order) {
    case analysis::ResponseOrder::First:
      return "first";
    case analysis::ResponseOrder::Second:
      return "second";
    case analysis::ResponseOrder::None:
      break;
  }
  return "none";
}

// What is switched on, and from where: "# a step of 1.000 V at t = 0, from rest".
std::string SourceLine(const analysis::TimeCircuit& c, int digits) {
  std::string text = "# ";
  if (c.source.drive == analysis::Drive::Step) {
    text += "a step of " + Shown(c.source.voltage, digits, "V");
  } else {
    text += "a sine of " + Shown(c.source.voltage, digits, "V") + " RMS at " +
            Shown(c.source.frequency, digits, "Hz") + " from " +
            Shown(c.source.phaseDegrees, digits, "°");
  }
  text += " at t = 0, ";
  // Exact comparison with zero is right here: both values are 0 unless VC0 or IL0 was typed, and a
  // typed VC0=0 also counts as rest. When either is non-zero, both are shown.
  if (c.initial.capacitorVoltage == 0 && c.initial.coilCurrent == 0) return text + "from rest\n";
  return text + "from VC0 = " + Shown(c.initial.capacitorVoltage, digits, "V") +
         ", IL0 = " + Shown(c.initial.coilCurrent, digits, "A") + "\n";
}

// The figures as "# " lines for people.
std::string FigureLines(const TimeFigures& f, bool step, int digits) {
  // Lines appear only for figures that are present, unlike FiguresJson, which writes absent ones
  // as null. With `step` false, the figures measured against a final value are left out.
  std::string text;
  auto line = [&](const std::string& name, const std::string& value) {
    text += "# " + name + " " + value + "\n";
  };
  auto time = [&](std::optional<double> t) {
    return t ? Shown(*t, digits, "s") : std::string("none");
  };
  const analysis::TimeQuantityInfo& of = analysis::InfoOf(f.of);
  if (step) line("figures of", std::string(of.name) + " " + std::string(of.symbol));
  if (f.timeConstant) line("time constant τ", Shown(*f.timeConstant, digits, "s"));
  if (f.naturalFrequency) line("natural frequency ωn", Shown(*f.naturalFrequency, digits, "rad/s"));
  // The regime is dereferenced on the strength of the damping ratio alone, so whoever fills
  // TimeFigures must set the two together.
  if (f.dampingRatio) {
    line("damping ratio ζ", Shown(*f.dampingRatio, digits, "") + " (" +
                                std::string(analysis::RegimeName(*f.regime)) + ")");
  }
  if (f.dampedFrequency) line("damped frequency ωd", Shown(*f.dampedFrequency, digits, "rad/s"));
  if (step) {
    if (f.finalValue) line("final value", Shown(*f.finalValue, digits, of.unit));
    if (f.overshootPercent) line("overshoot", Shown(*f.overshootPercent, digits, "%"));
    // Printed under the overshoot's condition, not its own: a curve with an overshoot figure but
    // no peak time gets the line "peak time none".
    if (f.overshootPercent) line("peak time", time(f.peakTime));
    // With equal start and end values there is no change to take 10%, 90% or a band of, so the
    // rise and settling lines are dropped.
    if (f.finalValue && f.initialValue && *f.finalValue != *f.initialValue) {
      line("rise time (10-90%)", time(f.riseTime));
      char band[32];
      // The %g form hides the rounding of the fraction: a band typed as 7 is held as 0.07, and
      // 0.07 * 100 is slightly above 7 in doubles, yet it prints as "7%".
      std::snprintf(band, sizeof band, "%.*g%%", digits, f.band * 100);
      // An absent settling time is worded "never" here, where `time` would say "none".
      line("settling time (" + std::string(band) + ")",
           f.settlingTime ? time(f.settlingTime) : "never");
    }
  }
  if (f.peakInrushCurrent) {
    // A peak current without a time is labelled as the final value. For a sine the line also names
    // the span the peak was looked for in.
    std::string at = f.peakInrushTime ? " at " + time(f.peakInrushTime) : " (the final value)";
    line(step ? "peak inrush current" : "peak inrush current (over " + time(f.inrushSpan) + ")",
         Shown(*f.peakInrushCurrent, digits, "A") + at);
  }
  if (f.finalStoredEnergy) line("final stored energy", Shown(*f.finalStoredEnergy, digits, "J"));
  return text;
}

std::string FiguresJson(const TimeFigures& f, bool step) {
  std::string j = "{\"of\": " + JsonString(analysis::InfoOf(f.of).key) +
                  ", \"order\": " + JsonString(OrderName(f.order));
  // Keys are written even when the value is absent, as null, so the set of keys depends on the
  // drive alone and not on the circuit.
  auto member = [&](const char* key, std::optional<double> value) {
    j += std::string(", \"") + key + "\": " + Number(value);
  };
  member("timeConstant", f.timeConstant);
  member("naturalFrequency", f.naturalFrequency);
  member("dampingRatio", f.dampingRatio);
  // `member` takes numbers only, so the regime, a string or null, is written by hand.
  j += ", \"regime\": " + (f.regime ? JsonString(analysis::RegimeName(*f.regime)) : "null");
  member("dampedFrequency", f.dampedFrequency);
  if (step) {
    member("initialValue", f.initialValue);
    member("finalValue", f.finalValue);
    member("overshootPercent", f.overshootPercent);
    member("peakTime", f.peakTime);
    member("peakValue", f.peakValue);
    member("riseTime", f.riseTime);
    member("riseStart", f.riseStart);
    member("riseEnd", f.riseEnd);
    member("settlingTime", f.settlingTime);
    member("band", f.band);
  }
  member("peakInrushCurrent", f.peakInrushCurrent);
  member("peakInrushTime", f.peakInrushTime);
  // The inrush span belongs to the sine alone and the final stored energy to the step alone, so
  // each drive has one key the other lacks.
  if (!step) member("inrushSpan", f.inrushSpan);
  if (step) member("finalStoredEnergy", f.finalStoredEnergy);
  return j + "}";
}

// For a page that draws the chart itself: the chart laid out `width`
// pixels wide as the SVG places it (chart/chart_json.h, SvgDrawingJson,
// with its model), the figures as --json has them, the levels the figures
// are read at (the 10% and 90% of the change, the edges of the settling
// band), and the circuit's quantities, which the page offers as the
// choice of curve.
std::string PageChartJson(const StepChartRequest& request, int width, const TimeFigures& f,
                          bool step, const TimeResponse& response) {
  // Anything but exactly one requested curve counts as needing the right axis, and that includes
  // the empty list made when --output is not given. Figures of the current rule it out.
  const bool rightAxis = request.curves.size() != 1 && f.of != TimeQuantity::Current;
  const ChartModel model = StepChart(request, SvgPlotColumns(rightAxis, width));
  std::string j = "{\"drawing\": " + ChartLayoutJson(model, width) +
                  ",\n \"figures\": " + FiguresJson(f, step) + ",\n \"levels\": {";
  // Without a change between start and end, "levels" stays an empty object, so the page must allow
  // for "rise" and "band" being missing.
  if (step && f.initialValue && f.finalValue && *f.finalValue != *f.initialValue) {
    // From 0 to 10 with a band of 0.05, the rise levels are 1 and 9 and the band edges 9.5 and
    // 10.5. For a fall from 10 to 0 the change is negative, giving 9 and 1, then 0.5 and -0.5: the
    // pairs run along the change, not from low to high.
    const double y0 = *f.initialValue, change = *f.finalValue - *f.initialValue;
    j += "\"rise\": [" + Number(y0 + 0.1 * change) + ", " + Number(y0 + 0.9 * change) +
         "], \"band\": [" + Number(y0 + (1 - f.band) * change) + ", " +
         Number(y0 + (1 + f.band) * change) + "]";
  }
  j += "},\n \"quantities\": [";
  // Taken from the response and not from the request, so the page can offer curves that are not
  // drawn at present.
  const auto& have = response.Quantities();
  for (std::size_t k = 0; k < have.size(); ++k) {
    const analysis::TimeQuantityInfo& info = analysis::InfoOf(have[k]);
    if (k > 0) j += ", ";
    j += "{\"key\": " + JsonString(info.key) + ", \"symbol\": " + JsonString(info.symbol) +
         ", \"name\": " + JsonString(info.name) + ", \"unit\": " + JsonString(info.unit) + "}";
  }
  return j + "]}\n";
}

}  // namespace

int StepCommand(const Invocation& words, CommandIo& io) {
  std::string error;
  int digits = 4;
  if (!ReadDigits(words, digits, error)) return Refuse(io, words, error);
  const bool sine = words.Has("--sine");

  // The operands: the circuit's own values, and RS DCR ESR VC0 IL0.
  struct Extra {
    const char* name;
    analysis::Unit unit;
    // The zero stands for a resistance or starting value that was not typed. `given` tells that
    // case from a typed 0, which matters for the duplicate test and for the parts a circuit does
    // not have.
    double value = 0;
    bool given = false;
  } extras[] = {{"RS", analysis::Unit::Ohm},
                {"DCR", analysis::Unit::Ohm},
                {"ESR", analysis::Unit::Ohm},
                {"VC0", analysis::Unit::Volt},
                {"IL0", analysis::Unit::Ampere}};
  std::vector<std::string> circuitWords;
  for (const std::string& word : words.Operands()) {
    const std::size_t equals = word.find('=');
    Extra* named = nullptr;
    // The first operand is passed on to ReadCircuit even when it looks like RS=5; the extra names
    // are recognised only after it.
    if (equals != std::string::npos && !circuitWords.empty()) {
      const std::string name = word.substr(0, equals);
      for (Extra& extra : extras) {
        if (analysis::SameIgnoringCase(name, extra.name)) named = &extra;
      }
    }
    if (!named) {
      // A word with an unknown name is not refused here: ReadCircuit gets it and judges it with
      // the circuit's own values.
      circuitWords.push_back(word);
      continue;
    }
    if (named->given) return Refuse(io, words, std::string(named->name) + " is given twice");
    // The whole word goes in as the label, so a refusal opens with, say, "VC0=abc:".
    if (!ReadValue(word, word.substr(equals + 1), named->unit, named->value, error)) {
      return Refuse(io, words, error);
    }
    named->given = true;
  }
  const auto circuit = ReadCircuit(circuitWords, sine, error);
  if (!circuit) {
    // The rfind from position 0 is a prefix test. Without --sine, a complaint about F is replaced
    // by one that says which option makes a frequency meaningful.
    if (!sine && error.rfind("F:", 0) == 0)
      error = "F: a step has no frequency (--sine switches on a sine at F)";
    return Refuse(io, words, error);
  }
  analysis::TimeCircuit time;
  time.kind = circuit->kind;
  time.parts = circuit->parts;
  // These indexes follow the order of the `extras` table: RS, DCR, ESR, VC0, IL0. Reordering the
  // table without changing them would put values into the wrong fields, and the checks below would
  // name the wrong part.
  time.parts.sourceResistance = extras[0].value;
  time.parts.coilResistance = extras[1].value;
  time.parts.capacitorResistance = extras[2].value;
  time.initial.capacitorVoltage = extras[3].value;
  time.initial.coilCurrent = extras[4].value;
  // The test is on `given`, not on the value, so DCR=0 is refused too when the circuit has no
  // coil. RS has no such test and is taken for every kind.
  if (extras[1].given && !analysis::HasInductor(time.kind)) {
    return Refuse(io, words,
                  "DCR: a " + std::string(analysis::KindName(time.kind)) + " circuit has no coil");
  }
  // ESR and VC0 share one refusal; when both were typed, ESR is the one named.
  if ((extras[2].given || extras[3].given) && !analysis::HasCapacitor(time.kind)) {
    return Refuse(io, words,
                  std::string(extras[2].given ? "ESR" : "VC0") + ": a " +
                      std::string(analysis::KindName(time.kind)) + " circuit has no capacitor");
  }
  if (extras[4].given && !analysis::HasInductor(time.kind)) {
    return Refuse(io, words,
                  "IL0: a " + std::string(analysis::KindName(time.kind)) + " circuit has no coil");
  }
  time.source.drive = sine ? analysis::Drive::Sine : analysis::Drive::Step;
  time.source.voltage = circuit->parts.voltage;
  time.source.frequency = circuit->parts.frequency;
  if (words.Has("--phase") && !sine) {
    return Refuse(io, words, "--phase is for --sine: a step has no phase");
  }
  // Read whether or not the option was typed, so without --phase the source takes whatever Measure
  // returns for an absent option.
  const auto phase = words.Measure("--phase", error);
  if (!phase) return Refuse(io, words, error);
  time.source.phaseDegrees = *phase;
  // This needs the complete circuit, source and phase included, and it stands ahead of the
  // TimeResponse so that none is built from a circuit the analysis refuses.
  if (const auto refusal = analysis::TimeRefusalOf(time)) return Refuse(io, words, *refusal);

  const TimeResponse response(time);
  const auto bandPercent = words.Measure("--band", error);  // "5" or "5%" of the change
  if (!bandPercent) return Refuse(io, words, error);
  // The figures work with a fraction: 5 or 5% becomes 0.05.
  const double band = *bandPercent / 100;
  TimeQuantity of = response.Principal();
  if (words.Has("--figures-of")) {
    const auto q = analysis::TimeQuantityOfName(words.Value("--figures-of"));
    const auto& have = response.Quantities();
    // A quantity must be both a known name and one this circuit has. The `!q` test comes first
    // because the search dereferences it.
    if (!q || std::find(have.begin(), have.end(), *q) == have.end()) {
      std::string choices;
      for (TimeQuantity h : have) {
        choices += ' ';
        choices += analysis::InfoOf(h).symbol;
      }
      return Refuse(io, words,
                    "--figures-of " + words.Value("--figures-of") + ": one of" + choices);
    }
    of = *q;
  }

  const auto first = words.Measure("--from", error);
  if (!first) return Refuse(io, words, error);
  const auto last = words.Measure("--to", error);
  if (!last) return Refuse(io, words, error);
  const double from = *first, to = words.Has("--to") ? *last : response.DefaultEnd();
  // Written as a negation so that NaN is refused along with equal or reversed times; timeAt and
  // the charts can then count on a positive span. Without --to the end is the response's default,
  // so a late --from alone can bring this refusal.
  if (!(to > from)) return Refuse(io, words, "--to: a time after --from");

  std::vector<TimeQuantity> columns = response.Quantities();
  if (words.Has("--output")) {
    columns.clear();
    const std::string list = words.Value("--output");
    std::size_t start = 0;
    // The `<=` makes a trailing comma count: in "a," the second pass starts at the end of the list
    // and looks up an empty name instead of dropping it. After the last name, start is one past
    // the size and the loop ends.
    while (start <= list.size()) {
      std::size_t comma = list.find(',', start);
      if (comma == std::string::npos) comma = list.size();
      const std::string name = list.substr(start, comma - start);
      const auto q = analysis::TimeQuantityOfName(name);
      const auto& have = response.Quantities();
      if (!q || std::find(have.begin(), have.end(), *q) == have.end()) {
        std::string choices;
        for (TimeQuantity h : have) {
          choices += ' ';
          choices += analysis::InfoOf(h).symbol;
        }
        return Refuse(
            io, words,
            "--output: " + name + " is not a quantity of this circuit (one of" + choices + ")");
      }
      // The comparison is by quantity, not by spelling, so two names for one quantity are still a
      // repeat.
      if (std::find(columns.begin(), columns.end(), *q) != columns.end()) {
        return Refuse(io, words, "--output: " + name + " is given twice");
      }
      columns.push_back(*q);
      start = comma + 1;
    }
  }

  const bool plot = words.Has("--plot");
  const auto svgFile = words.File("--svg", error);
  if (!svgFile) return Refuse(io, words, error);
  const bool svg = svgFile->Given(), svgOut = svgFile->ToStandardOutput();
  // An SVG written to a named file is left out of this test and the next, because the report is
  // printed as well and can use --at and --points.
  if ((plot || svgOut) && words.Has("--at")) {
    return Refuse(io, words, "--at is for the report: a chart spans --from to --to");
  }
  if ((plot || svgOut) && words.Has("--points")) {
    return Refuse(io, words,
                  "--points is for the report: a chart samples each of its columns itself");
  }
  // Standard output carries one document only, and a chart mixed with a report could not be read
  // by a program.
  if (svgOut && (plot || words.Has("--json") || words.Has("--csv"))) {
    return Refuse(io, words, "--svg - writes to standard output: give no other form with it");
  }
  const auto wholePoints = words.Whole("--points", error);
  if (!wholePoints) return Refuse(io, words, error);
  long points = static_cast<long>(*wholePoints);

  // The figures come from the response itself, not from the sampled points, so --from, --to and
  // --points do not alter them.
  const TimeFigures figures = response.FiguresOf(of, band);
  // The request holds pointers to `response`, `time` and `figures`, so these locals must stay
  // alive and in place until the last chart is drawn. The curves are left empty unless --output
  // was given, which tells a user's choice from the default columns.
  StepChartRequest chartRequest{
      &response, &time, &figures,
      from,      to,    words.Has("--output") ? columns : std::vector<TimeQuantity>{}};
  if (svg) {
    const std::string document = RenderSvg(StepChart(chartRequest, SvgPlotColumns(true)));
    // On standard output the chart is the whole result and the command ends. With a file name,
    // control goes on to the plot or report below.
    if (svgOut) {
      io.out.Write(document);
      return kAllComputed;
    }
    ReplaceFileWith(svgFile->path, document);
  }
  // The host picks the form of --plot by setting a width: a bare layout first, then the page's
  // JSON, and terminal text when both are zero.
  if (plot && io.where.chartLayoutWidth > 0) {
    const int width = io.where.chartLayoutWidth;
    io.out.Write(ChartLayoutJson(StepChart(chartRequest, SvgPlotColumns(true, width)), width));
    return kAllComputed;
  }
  if (plot && io.where.chartModelColumns > 0) {
    // Despite the field's name, the value is passed on as the page chart's width in pixels.
    io.out.Write(PageChartJson(chartRequest, io.where.chartModelColumns, figures, !sine, response));
    return kAllComputed;
  }
  if (plot) {
    const int width = io.where.terminalWidth;
    io.out.Write(
        RenderText(LayOutText(StepChart(chartRequest, TextPlotColumns(width, true)), width),
                   io.where.colours));
    io.out.Write(SourceLine(time, digits) + FigureLines(figures, !sine, digits));
    return kAllComputed;
  }

  // --at: the times listed; else `points` times spread evenly from
  // `from` to `to`, the last exactly at `to`.
  std::vector<double> listed;
  if (words.Has("--at")) {
    // Those options have been read by now but would have no effect on a list of times, so the mix
    // is refused instead of ignored.
    if (words.Has("--from") || words.Has("--to") || words.Has("--points")) {
      return Refuse(io, words, "--at lists the times itself: give no --from, --to or --points");
    }
    const auto times = words.Measures("--at", error);
    if (!times) return Refuse(io, words, error);
    listed = *times;
    // The count now follows the list, so the output loops below serve both ways of choosing times.
    points = static_cast<long>(listed.size());
  }
  // Each column's place among the circuit's quantities, for Values.
  std::vector<double> values(response.Quantities().size());
  std::vector<std::size_t> index;
  for (TimeQuantity q : columns) {
    const auto& have = response.Quantities();
    // The search cannot fail, since the columns are the circuit's own quantities or were checked
    // against them above. With quantities a, b, c and --output c,a, the indexes are 2 and 0.
    index.push_back(
        static_cast<std::size_t>(std::find(have.begin(), have.end(), q) - have.begin()));
  }
  auto timeAt = [&](long i) {
    if (!listed.empty()) return listed[static_cast<std::size_t>(i)];
    // From 0 to 1 with 5 points this gives 0, 0.25, 0.5, 0.75 and then `to` itself, free of
    // rounding. A single point is also the last one, so it yields `to` and never reaches the
    // division by zero.
    return i == points - 1
               ? to
               : from + (to - from) * static_cast<double>(i) / static_cast<double>(points - 1);
  };
  if (words.Has("--json")) {
    std::string head = "{\n  \"kind\": " + JsonString(analysis::KindName(time.kind)) +
                       ",\n  \"source\": {\"drive\": " + JsonString(sine ? "sine" : "step") +
                       ", \"voltage\": " + Number(time.source.voltage);
    if (sine) {
      head += ", \"frequency\": " + Number(time.source.frequency) +
              ", \"phase\": " + Number(time.source.phaseDegrees);
    }
    head += "},\n  \"initial\": {\"capacitorVoltage\": " + Number(time.initial.capacitorVoltage) +
            ", \"coilCurrent\": " + Number(time.initial.coilCurrent) +
            "},\n  \"units\": {\"t\": \"s\"";
    for (TimeQuantity q : columns) {
      head +=
          ", " + JsonString(analysis::InfoOf(q).key) + ": " + JsonString(analysis::InfoOf(q).unit);
    }
    head += "},\n  \"figures\": " + FiguresJson(figures, !sine) + ",\n  \"points\": [";
    io.out.Write(head);
    // The key text for each column is built once, since it is the same in every row.
    std::vector<std::string> members;
    for (TimeQuantity q : columns)
      members.push_back(", " + JsonString(analysis::InfoOf(q).key) + ": ");
    // A value that is not finite does not stop the output; it is remembered here and changes only
    // the exit status.
    bool faulted = false;
    std::string piece;
    // A piece is written after the row that takes it past kPiece, so the extra 256 bytes leave
    // room for that row to overrun without the buffer growing.
    piece.reserve(kPiece + 256);
    for (long i = 0; i < points; ++i) {
      const double t = timeAt(i);
      // The comma goes before each row but the first, so the array closes correctly whatever the
      // number of points.
      piece += i == 0 ? "\n    {\"t\": " : ",\n    {\"t\": ";
      analysis::AppendShortestText(piece, t);
      response.Values(t, values);
      for (std::size_t k = 0; k < columns.size(); ++k) {
        piece += members[k];
        const double value = values[index[k]];
        if (std::isfinite(value)) {
          analysis::AppendShortestText(piece, value);
        } else {
          piece += "null";
          faulted = true;
        }
      }
      piece += '}';
      // The size is tested only between rows, and the last, partly filled piece is written after
      // the loop.
      if (piece.size() >= kPiece) {
        io.out.Write(piece);
        piece.clear();
      }
    }
    io.out.Write(piece);
    io.out.Write("\n  ]\n}\n");
    return faulted ? kSomeStepFaulted : kAllComputed;
  }
  if (words.Has("--csv")) {
    std::string head = "t";
    // The header uses the quantities' keys, as the JSON does, while the table for people uses
    // their symbols. Numbers here are in shortest form, so the digits setting has no effect on
    // them.
    for (TimeQuantity q : columns) head += "," + std::string(analysis::InfoOf(q).key);
    io.out.Write(head + "\n");
    bool faulted = false;
    std::string piece;
    piece.reserve(kPiece + 256);
    for (long i = 0; i < points; ++i) {
      const double t = timeAt(i);
      analysis::AppendShortestText(piece, t);
      response.Values(t, values);
      for (std::size_t k = 0; k < columns.size(); ++k) {
        piece += ',';
        // A value past the doubles' range is an empty field.
        if (std::isfinite(values[index[k]])) {
          analysis::AppendShortestText(piece, values[index[k]]);
        } else {
          faulted = true;
        }
      }
      piece += '\n';
      if (piece.size() >= kPiece) {
        io.out.Write(piece);
        piece.clear();
      }
    }
    io.out.Write(piece);
    return faulted ? kSomeStepFaulted : kAllComputed;
  }
  io.out.Write(SourceLine(time, digits) + FigureLines(figures, !sine, digits));
  // The default of 4 digits gives cells 12 wide. From 2 digits up, the ten cells of "(overflow)"
  // fit as well.
  const std::size_t width = static_cast<std::size_t>(digits) + 8;
  std::string head;
  AppendRightAligned(head, "t", width);
  for (TimeQuantity q : columns) {
    head += ' ';
    AppendRightAligned(head, std::string(analysis::InfoOf(q).symbol), width);
  }
  io.out.Write(head + "\n");
  // The rows are gathered in one buffer and written in large pieces; each
  // value is formatted into a cell kept from row to row.
  std::string piece, cell;
  piece.reserve(kPiece + 256);
  // These views are used through the whole loop, so the text InfoOf refers to must outlive it.
  std::vector<std::string_view> units;
  for (TimeQuantity q : columns) units.push_back(analysis::InfoOf(q).unit);
  bool faulted = false;
  for (long i = 0; i < points; ++i) {
    const double t = timeAt(i);
    cell.clear();
    analysis::AppendEngineering(cell, t, digits, "s");
    AppendRightAligned(piece, cell, width);
    response.Values(t, values);
    for (std::size_t k = 0; k < columns.size(); ++k) {
      piece += ' ';
      // Parts at the ends of the doubles can take a value past their
      // range: it is named, never printed as a number.
      const double value = values[index[k]];
      cell.clear();
      if (std::isfinite(value)) {
        analysis::AppendEngineering(cell, value, digits, units[k]);
      } else {
        faulted = true;
        // The marker takes the number's place at the same width, so the columns stay aligned, and
        // the exit status reports it.
        cell = kPastTheDoubles;
      }
      AppendRightAligned(piece, cell, width);
    }
    piece += '\n';
    if (piece.size() >= kPiece) {
      io.out.Write(piece);
      piece.clear();
    }
  }
  io.out.Write(piece);
  return faulted ? kSomeStepFaulted : kAllComputed;
}

}  // namespace keldrix::cli
