// The SVG drawing: pixel geometry first, then the elements back to front
// (grid, guides, markers, curves, frame, labels).
#include "chart/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "chart/chart_layout.h"

namespace keldrix::cli {
namespace {

// The right margin is wide only when tick labels have to stand beside a right axis. SvgPlotColumns
// and LayOutSvg both subtract these margins and must keep to the same ones.
constexpr double kLeftMargin = 78, kRightMarginWithAxis = 78, kRightMargin = 36;
constexpr double kPixelsPerColumn = kSvgPixelsPerColumn;
constexpr double kSinglePanelHeight = 320, kBodePanelHeight = 210, kPanelGap = 26;
constexpr double kCharWidth = 7.2;  // an average glyph of the 12 px sans-serif face
constexpr double kLineHeight = 16;

constexpr const char* kTextColour = "#222";
constexpr const char* kFrameColour = "#444";
constexpr const char* kGridColour = "#d8d8d8";
constexpr const char* kMinorGridColour = "#eeeeee";
constexpr const char* kMarkerColour = "#a02d8f";

struct Stroke {
  const char* colour;
  const char* dashes;  // "" for a solid line
};

// CurveB is dashed as well as blue, so the two curves can be told apart without colour. Every
// other role gets the solid stroke.
Stroke StrokeOf(Role role) {
  if (role == Role::CurveB) return {"#1864ab", "7 3"};
  return {"#d9480f", ""};
}

// One decimal is a tenth of a pixel, which keeps long polylines short: 12.34 is written "12.3".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// An estimate, since no font is measured: "1kHz" counts 4 cells and so 28.8 pixels. Everything
// that keeps labels apart rests on it, and a face with wider glyphs needs a larger kCharWidth.
double TextWidth(const std::string& text) {
  return CellsOf(text) * kCharWidth;
}

// All in pixels from the document's top left corner, with y growing downwards. LayOutSvg fills it
// from the top down, as each position depends on the height of what stands above it.
struct Geometry {
  double left = kLeftMargin, right = 0, top = 0, height = 0;
  std::vector<double> panelTops;
  double panelHeight = 0;
  double bottom = 0;  // of the last panel
  double total = 0;   // of the document
};

// Collects the drawing's elements in the order they are drawn.
class Svg {
 public:
  explicit Svg(std::vector<SvgElement>& into) : into_(into) {}
  void Line(const char* part, double x1, double y1, double x2, double y2, const char* colour,
            double width, const char* dashes = "") {
    SvgElement& e = Add(SvgElement::Kind::Line, part);
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.colour = colour;
    e.strokeWidth = width;
    e.dashes = dashes;
  }
  SvgElement& Text(const char* part, double x, double y, const std::string& text,
                   const char* anchor, const char* colour = kTextColour) {
    SvgElement& e = Add(SvgElement::Kind::Text, part);
    e.x1 = x;
    e.y1 = y;
    e.text = text;
    e.anchor = anchor;
    e.colour = colour;
    return e;
  }
  void Polyline(const std::vector<std::pair<double, double>>& points, Stroke stroke, int curve) {
    // A stroke needs two points. This also swallows the empty runs that arise where a curve begins
    // with a gap or has several columns without a value in a row.
    if (points.size() < 2) return;
    SvgElement& e = Add(SvgElement::Kind::Polyline, "curve");
    e.points = points;
    e.colour = stroke.colour;
    e.strokeWidth = 1.8;
    e.dashes = stroke.dashes;
    e.curve = curve;
  }
  // For a frame x2 and y2 hold the width and height, not the opposite corner as they do for a
  // line; WriteSvg reads them that way.
  void Frame(double x, double y, double width, double height) {
    SvgElement& e = Add(SvgElement::Kind::Frame, "frame");
    e.x1 = x;
    e.y1 = y;
    e.x2 = width;
    e.y2 = height;
    e.colour = kFrameColour;
  }

 private:
  // The reference points into the vector, so it holds only until the next element is added, when
  // the vector may move its contents. Finish setting an element before adding another.
  SvgElement& Add(SvgElement::Kind kind, const char* part) {
    into_.push_back({});
    into_.back().kind = kind;
    into_.back().part = part;
    return into_.back();
  }
  std::vector<SvgElement>& into_;
};

std::string Dashes(const char* dashes) {
  return *dashes ? std::string(" stroke-dasharray=\"") + dashes + "\"" : "";
}

bool HasRightAxis(const ChartModel& chart) {
  // One panel with a right axis is enough to widen the margin for all of them, as the panels share
  // their left and right edges.
  return std::any_of(chart.panels.begin(), chart.panels.end(),
                     [](const ChartPanel& p) { return p.right.has_value(); });
}

// The legend's items on rows that fit between the margins.
std::vector<std::vector<std::string>> LegendRows(const ChartModel& chart, double width) {
  // It starts with one row so that rows.back() always exists; a chart without curves therefore
  // still takes up one legend line.
  std::vector<std::vector<std::string>> rows(1);
  double used = 0;
  const bool twoAxes = HasRightAxis(chart);
  for (const ChartCurve& curve : chart.curves) {
    std::string item = curve.name;
    if (twoAxes) item += curve.rightAxis ? " (right axis)" : " (left axis)";
    // 34 is the 28 pixel stroke and a gap of 6, and 18 the space before the next item. LayOutSvg
    // advances by the same sum, so change both together. "|Z| impedance (left axis)" is 25 cells,
    // hence 34 + 180 + 18 = 232.
    const double itemWidth = 34 + TextWidth(item) + 18;
    // An item wider than a whole row stays on the row it starts instead of leaving an empty one
    // before it.
    if (used > 0 && used + itemWidth > width) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().push_back(item);
    used += itemWidth;
  }
  return rows;
}

double ValueY(const ChartAxis& axis, double value, double top, double height) {
  // The share is turned over because y grows downwards: with top 100 and height 320, a share of
  // 0.25 lies at 340. Share clamps, so a value beyond the axis lands on the panel's edge.
  return top + (1 - axis.Share(value)) * height;
}

// A value axis's tick labels beside the frame, none nearer than a line
// to the one before, decades first.
void ValueTicks(Svg& svg, const ChartAxis& axis, double x, double top, double height,
                const char* anchor, double gridLeft, double gridRight) {
  std::vector<double> labelled;
  // Major ticks go first so that they claim the room and a minor label gives way to them, whatever
  // their order along the axis.
  for (const bool major : {true, false}) {
    for (const Tick& tick : axis.ticks) {
      if (tick.major != major) continue;
      const double y = ValueY(axis, tick.value, top, height);
      // The grid line is drawn before the crowding test, so a tick whose label is dropped keeps
      // its line. An empty span from gridLeft to gridRight means labels only.
      if (gridLeft < gridRight) {
        svg.Line("grid", gridLeft, y, gridRight, y, major ? kGridColour : kMinorGridColour, 1);
      }
      const bool crowded = std::any_of(labelled.begin(), labelled.end(),
                                       [&](double other) { return std::abs(other - y) < 13; });
      if (crowded) continue;
      labelled.push_back(y);
      svg.Text("tick", x, y + 4, tick.label, anchor);
    }
  }
}

}  // namespace

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      // The cast matters for UTF-8: Ω is the bytes CE A9, which are negative where char is signed
      // and would be dropped as if they were control characters.
      default:
        // Control characters other than tab and newline have no place in XML.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
    }
  }
  return out;
}

int SvgPlotColumns(bool rightAxis, int width) {
  // At a width of 800 the plot is 644 pixels wide with a right axis and 686 without. The result is
  // at least 1, so that a very narrow drawing still has a column to sample.
  const double plot = width - kLeftMargin - (rightAxis ? kRightMarginWithAxis : kRightMargin);
  return std::max(1, static_cast<int>(plot / kPixelsPerColumn));
}

SvgDrawing LayOutSvg(const ChartModel& chart, int width) {
  const bool rightAxis = HasRightAxis(chart);
  const double fullWidth = width;
  Geometry g;
  g.right = fullWidth - (rightAxis ? kRightMarginWithAxis : kRightMargin);
  const double plotWidth = g.right - g.left;
  // The legend is broken into rows before anything is placed, because the number of rows pushes
  // the panels down. The 16 is the indent at either side.
  const auto legend = LegendRows(chart, fullWidth - 2 * 16);

  // The markers' labels above the top panel, stacked where they would touch.
  std::vector<double> centres, widths;
  std::vector<const ChartMarker*> shown;
  for (const ChartMarker& marker : chart.markers) {
    // Share would clamp a marker from outside the swept range to the edge and so show it at a
    // false position; it gets no line or label. `shown`, `centres` and `widths` grow together and
    // share their indices.
    if (!(marker.at >= chart.swept.low && marker.at <= chart.swept.high)) continue;
    shown.push_back(&marker);
    centres.push_back(g.left + chart.swept.Share(marker.at) * plotWidth);
    widths.push_back(TextWidth(marker.name));
  }
  // The limit is the whole document's width, not the plot's, so a label near the frame may reach
  // into the margin.
  const std::vector<PlacedLabel> placed = StackLabels(centres, widths, fullWidth, 6);
  int labelLines = 0;
  for (const PlacedLabel& p : placed) labelLines = std::max(labelLines, p.line + 1);

  const double titleBottom = 28;
  // With one legend row and one line of marker labels this gives 28 + 16 + 6 = 50, and the first
  // panel begins at 50 + 16 + 6 = 72. A single panel then ends at 392; of two, the second begins
  // at 308 and ends at 518.
  const double legendBottom = titleBottom + kLineHeight * static_cast<double>(legend.size()) + 6;
  g.top = legendBottom + kLineHeight * labelLines + 6;
  g.panelHeight = chart.panels.size() > 1 ? kBodePanelHeight : kSinglePanelHeight;
  for (std::size_t p = 0; p < chart.panels.size(); ++p) {
    g.panelTops.push_back(g.top + static_cast<double>(p) * (g.panelHeight + kPanelGap));
  }
  // The model must have at least one panel, or back() has nothing to return.
  g.bottom = g.panelTops.back() + g.panelHeight;
  const double markerLegendTop = g.bottom + 48;
  const std::vector<std::string> offAxis = OffAxisNotes(chart);
  // A line is kept for the markers' texts if the model has any marker at all, even one outside the
  // swept range, since its text is written all the same.
  const double notesTop = markerLegendTop + (chart.markers.empty() ? 0 : kLineHeight);
  g.total = notesTop + kLineHeight * static_cast<double>(offAxis.size()) + 12;

  SvgDrawing drawing;
  drawing.width = fullWidth;
  drawing.height = g.total;
  drawing.title = chart.title;
  drawing.fontFamily = "DejaVu Sans, Verdana, Arial, sans-serif";
  drawing.plotLeft = g.left;
  drawing.plotRight = g.right;
  drawing.panelTops = g.panelTops;
  drawing.panelHeight = g.panelHeight;
  Svg svg(drawing.elements);
  SvgElement& title = svg.Text("title", 16, 20, chart.title, "start");
  title.fontSize = 14;
  title.bold = true;

  // The legend: a stroke of each curve, then its name.
  std::size_t curve = 0;
  for (std::size_t row = 0; row < legend.size(); ++row) {
    double x = 16;
    const double y = titleBottom + kLineHeight * static_cast<double>(row) + 10;
    for (const std::string& item : legend[row]) {
      // The counter runs on across the rows: LegendRows keeps the order of chart.curves, so the
      // n-th item belongs to the n-th curve.
      const Stroke stroke = StrokeOf(chart.curves[curve++].role);
      svg.Line("legend", x, y - 4, x + 28, y - 4, stroke.colour, 2, stroke.dashes);
      svg.Text("legend", x + 34, y, item, "start");
      x += 34 + TextWidth(item) + 18;
    }
  }

  // Grid, guides and tick labels of every panel.
  for (std::size_t p = 0; p < chart.panels.size(); ++p) {
    const ChartPanel& panel = chart.panels[p];
    const double top = g.panelTops[p];
    for (const Tick& tick : chart.swept.ticks) {
      const double x = g.left + chart.swept.Share(tick.value) * plotWidth;
      svg.Line("grid", x, top, x, top + g.panelHeight, tick.major ? kGridColour : kMinorGridColour,
               1);
    }
    ValueTicks(svg, panel.left, g.left - 6, top, g.panelHeight, "end", g.left, g.right);
    // The right axis passes an empty grid span: its ticks need not fall at the left axis's
    // heights, and a second set of lines would clutter the panel.
    if (panel.right) ValueTicks(svg, *panel.right, g.right + 6, top, g.panelHeight, "start", 0, 0);
    for (const double guide : panel.guides) {
      const double share = panel.left.Share(guide);
      // Share clamps, so a guide beyond the axis would appear on the frame as if it were a value
      // there. It is left out, as is one exactly on the edge.
      if (share <= 0 || share >= 1) continue;
      const double y = ValueY(panel.left, guide, top, g.panelHeight);
      svg.Line("guide", g.left, y, g.right, y, "#888", 1, "2 3");
      // The guide at -3.0103 is rounded for its label only and reads "-3dB (half power)"; the line
      // keeps the exact height.
      const std::string label =
          chart.guideText.empty() ? TickLabel(std::round(guide), panel.left.unit) + " (half power)"
                                  : chart.guideText;
      svg.Text("guide", g.right - 4, y - 4, label, "end", "#666");
    }
  }

  // The marked frequencies across every panel, their labels above.
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const double x = centres[k];
    for (const double top : g.panelTops) {
      svg.Line("marker", x, top, x, top + g.panelHeight, kMarkerColour, 1.2, "4 3");
    }
    const double y = g.top - 6 - kLineHeight * placed[k].line;
    svg.Text("marker-name", placed[k].start + widths[k] / 2, y, shown[k]->name, "middle",
             kMarkerColour);
  }

  // The curves: through each column's greatest and least values, each
  // where along the axis it is taken.
  for (std::size_t index = 0; index < chart.curves.size(); ++index) {
    const ChartCurve& c = chart.curves[index];
    const int drawn = static_cast<int>(index);
    const ChartPanel& panel = chart.panels[static_cast<std::size_t>(c.panel)];
    // A curve meant for the right axis falls back to the left one in a panel that has no right
    // axis.
    const ChartAxis& axis = c.rightAxis && panel.right ? *panel.right : panel.left;
    const double top = g.panelTops[static_cast<std::size_t>(c.panel)];
    const auto xOf = [&](double at) { return g.left + chart.swept.Share(at) * plotWidth; };
    std::vector<std::pair<double, double>> points;
    for (const analysis::ColumnRange& range : c.columns) {
      // A column without a value ends the stroke, so the curve shows a gap there instead of a
      // straight line across it. The call after the loop draws the last run.
      if (!range.HasValue()) {
        svg.Polyline(points, StrokeOf(c.role), drawn);
        points.clear();
        continue;
      }
      std::pair<double, double> first{xOf(range.greatestAt),
                                      ValueY(axis, range.greatest, top, g.panelHeight)};
      std::pair<double, double> second{xOf(range.leastAt),
                                       ValueY(axis, range.least, top, g.panelHeight)};
      // The two extremes are joined in the order in which they occur: on a rising stretch the
      // least comes first, on a falling one the greatest. Otherwise the line would double back
      // within the column.
      if (second.first < first.first) std::swap(first, second);
      points.push_back(first);
      // Where both extremes are one and the same point, it is added once.
      if (second != first) points.push_back(second);
    }
    svg.Polyline(points, StrokeOf(c.role), drawn);
  }

  // Frames on top, then the swept axis's labels under the last panel.
  for (const double top : g.panelTops) svg.Frame(g.left, top, plotWidth, g.panelHeight);
  std::vector<std::pair<double, double>> taken;
  for (const bool major : {true, false}) {
    for (const Tick& tick : chart.swept.ticks) {
      if (tick.major != major) continue;
      const double x = g.left + chart.swept.Share(tick.value) * plotWidth;
      // The 4 pixels on either side keep neighbouring labels at least 8 apart. "1kHz" takes 14.4 +
      // 4 = 18.4 each way, so two such labels need centres 36.8 apart. Major ticks choose first
      // here as well.
      const double half = TextWidth(tick.label) / 2 + 4;
      const bool crowded = std::any_of(taken.begin(), taken.end(), [&](auto& t) {
        return x - half < t.second && x + half > t.first;
      });
      if (crowded) continue;
      taken.emplace_back(x - half, x + half);
      svg.Text("swept-tick", x, g.bottom + 16, tick.label, "middle");
    }
  }
  svg.Text("caption", g.left + plotWidth / 2, g.bottom + 36, chart.sweptCaption, "middle", "#555");
  double x = g.left;
  for (const ChartMarker& marker : chart.markers) {
    svg.Text("marker-text", x, markerLegendTop + 4, marker.text, "start", kMarkerColour);
    x += TextWidth(marker.text) + 24;
  }
  for (std::size_t k = 0; k < offAxis.size(); ++k) {
    svg.Text("note", g.left, notesTop + 4 + kLineHeight * static_cast<double>(k), offAxis[k],
             "start");
  }
  return drawing;
}

std::string WriteSvg(const SvgDrawing& drawing) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string width = Number(drawing.width), height = Number(drawing.height);
  // Whole widths are written without a point, as the document always was.
  const std::string wide = drawing.width == std::floor(drawing.width)
                               ? std::to_string(static_cast<long>(drawing.width))
                               : width;
  // The viewBox repeats the width and height, so one unit of the layout is one pixel at the
  // natural size and the drawing scales as a whole. The font size of 12 is the one kCharWidth is
  // reckoned for.
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + wide + "\" height=\"" + height +
         "\" viewBox=\"0 0 " + wide + " " + height + "\" font-family=\"" + drawing.fontFamily +
         "\" font-size=\"12\">\n";
  // Titles and labels are escaped; the colours, dashes, anchors and font family go into attributes
  // as they stand, so they must hold no quotes or markup characters.
  out += "<title>" + XmlEscaped(drawing.title) + "</title>\n";
  // Elements written later cover earlier ones, so the white ground has to come first. Without it
  // the page behind would show through.
  out += "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (const SvgElement& e : drawing.elements) {
    switch (e.kind) {
      case SvgElement::Kind::Line:
        out += "<line x1=\"" + Number(e.x1) + "\" y1=\"" + Number(e.y1) + "\" x2=\"" +
               Number(e.x2) + "\" y2=\"" + Number(e.y2) + "\" stroke=\"" + e.colour +
               "\" stroke-width=\"" + Number(e.strokeWidth) + "\"" + Dashes(e.dashes) + "/>\n";
        break;
      case SvgElement::Kind::Text: {
        std::string extra;
        // A size of zero leaves the attribute out, and the text takes the 12 set on the root
        // element.
        if (e.fontSize > 0) extra += " font-size=\"" + std::to_string(e.fontSize) + "\"";
        if (e.bold) extra += " font-weight=\"bold\"";
        out += "<text x=\"" + Number(e.x1) + "\" y=\"" + Number(e.y1) + "\" text-anchor=\"" +
               e.anchor + "\" fill=\"" + e.colour + "\"" + extra + ">" + XmlEscaped(e.text) +
               "</text>\n";
        break;
      }
      case SvgElement::Kind::Polyline:
        out += "<polyline fill=\"none\" stroke=\"" + std::string(e.colour) +
               "\" stroke-width=\"1.8\" stroke-linejoin=\"round\"" + Dashes(e.dashes) +
               " points=\"";
        for (std::size_t k = 0; k < e.points.size(); ++k) {
          if (k > 0) out += ' ';
          out += Number(e.points[k].first);
          out += ',';
          out += Number(e.points[k].second);
        }
        out += "\"/>\n";
        break;
      case SvgElement::Kind::Frame:
        out += "<rect x=\"" + Number(e.x1) + "\" y=\"" + Number(e.y1) + "\" width=\"" +
               Number(e.x2) + "\" height=\"" + Number(e.y2) + "\" fill=\"none\" stroke=\"" +
               e.colour + "\" stroke-width=\"1\"/>\n";
        break;
    }
  }
  return out + "</svg>\n";
}

std::string RenderSvg(const ChartModel& chart) {
  // Neither this call nor the one to SvgPlotColumns in ChartSvg names a width. The columns are
  // sampled for one default and drawn at the other, so the two defaults belong together.
  return WriteSvg(LayOutSvg(chart));
}

}  // namespace keldrix::cli
