// Charts never hide a peak: over resonances from Q = 1 to 1e5 and
// terminal widths from 40 to 200, the true extreme of each curve (the
// current's peak and the impedance's dip of a series RLC, the
// impedance's peak of a parallel one, the capacitor's gain peak of a Bode
// plot) stands in the row its axis labels give it on the terminal, at the
// height its tick labels give it in the SVG, and inside the axis of the
// model the page draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_json.h"
#include "chart/response_chart.h"
#include "chart/svg_chart.h"
#include "support/json_value.h"

namespace keldrix::cli {
namespace {

using analysis::Kind;
using analysis::QuantityId;

constexpr double kL = 10e-3, kC = 1e-6;  // f0 = 1.592 kHz, sqrt(L/C) = 100 Ω

// The cells of a UTF-8 line.
std::vector<std::string> CellsOfLine(const std::string& line) {
  std::vector<std::string> cells;
  for (std::size_t b = 0; b < line.size();) {
    std::size_t n = 1;
    while (b + n < line.size() && (static_cast<unsigned char>(line[b + n]) & 0xC0) == 0x80) ++n;
    cells.push_back(line.substr(b, n));
    b += n;
  }
  return cells;
}

// "31.6A" → 31.6, "-40dB" → -40, "1MΩ" → 1e6; nullopt for no label.
std::optional<double> LabelValue(std::string text) {
  const auto first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  text = text.substr(first, last - first + 1);
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return std::nullopt;
  std::string suffix(end);
  bool unit = false;
  for (const char* name : {"Ω", "A", "dB", "°"}) {
    const std::string u(name);
    if (suffix.size() >= u.size() && suffix.compare(suffix.size() - u.size(), u.size(), u) == 0) {
      suffix.resize(suffix.size() - u.size());
      unit = true;
      break;
    }
  }
  if (!unit) return std::nullopt;
  const struct {
    const char* prefix;
    double factor;
  } prefixes[] = {{"", 1},    {"p", 1e-12}, {"n", 1e-9}, {"µ", 1e-6}, {"m", 1e-3},
                  {"k", 1e3}, {"M", 1e6},   {"G", 1e9},  {"T", 1e12}};
  for (const auto& p : prefixes) {
    if (suffix == p.prefix) return value * p.factor;
  }
  return std::nullopt;
}

// A position (row or pixel) against labelled positions of one axis: the
// position the labels give `value`, by interpolating between the two
// labels nearest to it (on log10 for a log axis) or extrapolating from
// the outermost pair.
double PositionByLabels(std::vector<std::pair<double, double>> labels, double value, bool log) {
  const auto axis = [log](double v) { return log ? std::log10(v) : v; };
  std::sort(labels.begin(), labels.end());
  std::size_t a = 0, b = 1;
  for (std::size_t k = 0; k + 1 < labels.size(); ++k) {
    const double lo = std::min(axis(labels[k].second), axis(labels[k + 1].second));
    const double hi = std::max(axis(labels[k].second), axis(labels[k + 1].second));
    a = k;
    b = k + 1;
    if (axis(value) >= lo && axis(value) <= hi) break;
    if (k == 0 && axis(value) > hi) break;  // beyond the top labels
  }
  const double t =
      (axis(value) - axis(labels[a].second)) / (axis(labels[b].second) - axis(labels[a].second));
  return labels[a].first + t * (labels[b].first - labels[a].first);
}

struct Case {
  const char* what;
  Kind kind;
  std::optional<QuantityId> bode;
  int curve;          // which of the chart's curves
  bool greatest;      // its peak, or its dip
  bool log;           // its axis
  const char* glyph;  // on the terminal
};

const Case kCases[] = {
    {"series current peak", Kind::SeriesRLC, std::nullopt, 1, true, true, "+"},
    {"series impedance dip", Kind::SeriesRLC, std::nullopt, 0, false, true, "*"},
    {"parallel impedance peak", Kind::ParallelRLC, std::nullopt, 0, true, true, "*"},
    {"capacitor gain peak", Kind::SeriesRLC, QuantityId::CapacitorVoltage, 0, true, false, "*"},
};

const double kQualities[] = {1, 3.162, 10, 31.62, 100, 316.2, 1e3, 3162, 1e4, 31623, 1e5};
const int kWidths[] = {40, 57, 80, 120, 160, 200};

ChartRequest RequestOf(const Case& c, double q) {
  const double r = c.kind == Kind::SeriesRLC ? 100 / q : 100 * q;
  return {c.kind,
          {r, kL, kC, 1, 0},
          analysis::Swept::Frequency,
          100,
          10e3,
          analysis::Spacing::Logarithmic,
          c.bode,
          {}};
}

// The true extreme: at f0 for the response charts; the capacitor's gain
// peaks at Q/sqrt(1 - 1/(4Q²)) below f0 (for Q > 1/√2).
double TrueExtreme(const Case& c, double q) {
  if (c.bode) return 20 * std::log10(q / std::sqrt(1 - 1 / (4 * q * q)));
  const double r = c.kind == Kind::SeriesRLC ? 100 / q : 100 * q;
  return c.curve == 1 ? 1 / r : r;  // I = V/R, |Z| = R
}

// The extreme the chart's sampler found for a curve.
double SampledExtreme(const ChartModel& chart, const Case& c) {
  double extreme = c.greatest ? -HUGE_VAL : HUGE_VAL;
  for (const analysis::ColumnRange& range :
       chart.curves[static_cast<std::size_t>(c.curve)].columns) {
    if (!range.HasValue()) continue;
    extreme = c.greatest ? std::max(extreme, range.greatest) : std::min(extreme, range.least);
  }
  return extreme;
}

TEST(PeakCoverage, TheSamplerFindsTheTrueExtreme) {
  for (const Case& c : kCases) {
    for (const double q : kQualities) {
      bool faulted = false;
      const ChartModel chart = ResponseChart(RequestOf(c, q), 120, faulted);
      const double found = SampledExtreme(chart, c), truth = TrueExtreme(c, q);
      if (c.log) {
        EXPECT_NEAR(found / truth, 1, 1e-6) << c.what << " Q=" << q;
      } else {
        EXPECT_NEAR(found, truth, 0.01) << c.what << " Q=" << q;
      }
    }
  }
}

TEST(PeakCoverage, TheTerminalChartShowsTheExtremeInItsLabelledRow) {
  for (const Case& c : kCases) {
    for (const double q : kQualities) {
      for (const int width : kWidths) {
        bool faulted = false;
        const ChartRequest request = RequestOf(c, q);
        const double truth = TrueExtreme(c, q);
        std::istringstream text(ChartText(request, width, ColourDepth::Monochrome, faulted));
        // The first panel's rows: a frame cell at the left margin.
        std::vector<std::vector<std::string>> rows;
        for (std::string line; std::getline(text, line);) {
          const std::vector<std::string> cells = CellsOfLine(line);
          const bool framed =
              cells.size() > kTextLeftMargin &&
              (cells[kTextLeftMargin - 1] == "┤" || cells[kTextLeftMargin - 1] == "│");
          if (framed)
            rows.push_back(cells);
          else if (!rows.empty())
            break;
        }
        ASSERT_FALSE(rows.empty()) << c.what;
        const int columns = TextPlotColumns(width, !request.bode);
        std::vector<std::pair<double, double>> labels;  // row, value
        int drawn = -1;
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
          const std::vector<std::string>& cells = rows[static_cast<std::size_t>(row)];
          std::string label;
          const bool right = c.curve == 1;
          if (right) {
            for (std::size_t k = kTextLeftMargin + columns + 1; k < cells.size(); ++k)
              label += cells[k];
          } else {
            for (int k = 0; k < kTextLeftMargin - 1; ++k)
              label += cells[static_cast<std::size_t>(k)];
          }
          if (const auto value = LabelValue(label)) labels.emplace_back(row, *value);
          for (int k = 0; k < columns; ++k) {
            const std::string& cell = cells[static_cast<std::size_t>(kTextLeftMargin + k)];
            if (cell != c.glyph && cell != "#") continue;
            if (!c.greatest || drawn < 0) drawn = row;  // the top row for a peak, else the bottom
          }
        }
        ASSERT_GE(labels.size(), 2u) << c.what << " Q=" << q << " width " << width;
        const double expected = PositionByLabels(labels, truth, c.log);
        EXPECT_LE(std::abs(drawn - expected), 1.0)
            << c.what << " Q=" << q << " width " << width << ": drawn in row " << drawn
            << ", its labels put it in row " << expected;
      }
    }
  }
}

// The stroke and points of every polyline in an SVG text. Found by plain
// searches: a regular expression over a curve's thousands of points
// recurses once a character in the standard library and overflows the
// stack of a sanitizer build.
struct Polyline {
  std::string stroke, points;
};

// The value of attribute `name` in a tag's text, "" when it has none.
std::string Attribute(std::string_view tag, std::string_view name) {
  const std::string opening = " " + std::string(name) + "=\"";
  const auto from = tag.find(opening);
  if (from == std::string_view::npos) return std::string();
  const auto start = from + opening.size();
  return std::string(tag.substr(start, tag.find('"', start) - start));
}

std::vector<Polyline> PolylinesOf(const std::string& svg) {
  std::vector<Polyline> lines;
  for (auto at = svg.find("<polyline "); at != std::string::npos;
       at = svg.find("<polyline ", at + 1)) {
    const std::string_view tag = std::string_view(svg).substr(at, svg.find("/>", at) - at);
    lines.push_back({Attribute(tag, "stroke"), Attribute(tag, "points")});
  }
  return lines;
}

struct SvgText {
  double x = 0, y = 0;
  std::string anchor, fill, text;
};

std::vector<SvgText> TextsOf(const std::string& svg) {
  std::vector<SvgText> texts;
  for (auto at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
    const auto close = svg.find('>', at);
    const std::string_view tag = std::string_view(svg).substr(at, close - at);
    texts.push_back({std::stod(Attribute(tag, "x")), std::stod(Attribute(tag, "y")),
                     Attribute(tag, "text-anchor"), Attribute(tag, "fill"),
                     svg.substr(close + 1, svg.find("</text>", close) - close - 1)});
  }
  return texts;
}

TEST(PeakCoverage, TheSvgChartDrawsTheExtremeAtItsLabelledHeight) {
  for (const Case& c : kCases) {
    for (const double q : kQualities) {
      bool faulted = false;
      const std::string svg = ChartSvg(RequestOf(c, q), faulted);
      const bool right = c.curve == 1;
      // The first panel's labels on the curve's side: a left label ends at
      // the frame's left (x 72), a right one starts past its right.
      std::vector<std::pair<double, double>> labels;  // y, value
      for (const SvgText& label : TextsOf(svg)) {
        if (label.fill != "#222") continue;  // tick labels, not the guides' notes
        const double y = label.y - 4;
        const bool onRight = label.anchor == "start" && label.x > kSvgWidth / 2;
        const bool onLeft = label.anchor == "end" && std::abs(label.x - 72) < 0.5;
        if (!(right ? onRight : onLeft)) continue;
        const auto value = LabelValue(label.text);
        if (!value) continue;
        if (c.bode && !labels.empty() && y > labels.back().first) break;  // the phase panel
        labels.emplace_back(y, *value);
      }
      ASSERT_GE(labels.size(), 2u) << c.what;
      // The curve: the first polyline of its colour; its highest point for
      // a peak, its lowest for a dip.
      const std::string colour = c.curve == 1 ? "#1864ab" : "#d9480f";
      double drawn = c.greatest ? HUGE_VAL : -HUGE_VAL;
      for (const Polyline& line : PolylinesOf(svg)) {
        if (line.stroke != colour) continue;
        std::istringstream points(line.points);
        for (std::string point; points >> point;) {
          const double y = std::stod(point.substr(point.find(',') + 1));
          drawn = c.greatest ? std::min(drawn, y) : std::max(drawn, y);
        }
        if (c.bode) break;
      }
      const double expected = PositionByLabels(labels, TrueExtreme(c, q), c.log);
      EXPECT_LE(std::abs(drawn - expected), 2.0) << c.what << " Q=" << q << ": drawn at y " << drawn
                                                 << ", its labels put it at " << expected;
    }
  }
}

TEST(PeakCoverage, ThePageModelsAxisHoldsTheExtreme) {
  for (const Case& c : kCases) {
    for (const double q : kQualities) {
      bool faulted = false;
      const ChartModel chart = ResponseChart(RequestOf(c, q), 300, faulted);
      const testing::Json model = testing::JsonOf(ChartModelJson(chart));
      const testing::Json& panel = model["panels"].items()[0];
      const testing::Json& axis = c.curve == 1 ? panel["right"] : panel["left"];
      const double truth = TrueExtreme(c, q);
      const double low = axis["low"].number(), high = axis["high"].number();
      EXPECT_LE(low, truth * (1 + 1e-9)) << c.what << " Q=" << q;
      EXPECT_GE(high, truth * (1 - 1e-9)) << c.what << " Q=" << q;
      // The curve's own numbers reach the extreme.
      double extreme = c.greatest ? -HUGE_VAL : HUGE_VAL;
      for (const testing::Json& column :
           model["curves"].items()[static_cast<std::size_t>(c.curve)]["columns"].items()) {
        if (column.IsNull()) continue;
        extreme = c.greatest ? std::max(extreme, column.items()[1].number())
                             : std::min(extreme, column.items()[0].number());
      }
      EXPECT_NEAR(extreme, SampledExtreme(chart, c), std::abs(extreme) * 1e-12) << c.what;
      EXPECT_TRUE(model["offAxis"].items().empty())
          << c.what << " Q=" << q << ": " << model["offAxis"].Text();
    }
  }
}

// What no axis can hold (an infinite current, a zero impedance on a log
// axis) is drawn at the edge and named with its true value, in the
// terminal chart and the SVG alike; values on the axis get no note.
TEST(PeakCoverage, WhatNoAxisCanHoldIsNamedAtItsEdge) {
  ChartModel chart;
  chart.title = "t";
  chart.swept = SweptAxis(100, 10e3, Scale::Logarithmic, "Hz");
  chart.columns = 3;
  const auto range = [](double least, double greatest, double at) {
    return analysis::ColumnRange{least, greatest, at, at};
  };
  chart.curves = {{"|Z| impedance",
                   "|Z|",
                   "*",
                   Role::CurveA,
                   0,
                   false,
                   {range(10, 20, 100), range(0, 5, 1e3), range(30, 40, 5e3)}},
                  {"I total current",
                   "I",
                   "+",
                   Role::CurveB,
                   0,
                   true,
                   {range(0.1, 0.2, 100), range(1, HUGE_VAL, 2e3), range(0.5, 0.6, 5e3)}}};
  chart.panels.push_back({ValueAxis({chart.curves[0].columns}, Scale::Logarithmic, "Ω"),
                          ValueAxis({chart.curves[1].columns}, Scale::Logarithmic, "A"),
                          {}});
  const std::vector<std::string> notes = OffAxisNotes(chart);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], "|Z| below its axis: 0Ω at 1kHz");
  EXPECT_EQ(notes[1].rfind("I above its axis: inf", 0), 0u) << notes[1];
  std::string text;
  for (const TextLine& line : LayOutText(chart, 80)) {
    for (const TextCell& cell : line) text += cell.glyph;
    text += "\n";
  }
  const std::string svg = RenderSvg(chart);
  for (const std::string& note : notes) {
    EXPECT_NE(text.find(note), std::string::npos) << text;
    EXPECT_NE(svg.find(XmlEscaped(note)), std::string::npos);
  }
  chart.curves[0].columns[1].least = 1;
  chart.curves[1].columns[1].greatest = 2;
  chart.panels[0].right = ValueAxis({chart.curves[1].columns}, Scale::Logarithmic, "A");
  EXPECT_TRUE(OffAxisNotes(chart).empty());
}

}  // namespace
}  // namespace keldrix::cli
