// Drawing the sweep chart: a grid of cells with a colour role each,
// filled by the curves, the marks and the axes, then written row by row.
#include "cli/sweep_plot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "cli/circuit_arguments.h"
#include "cli/quantity_faults.h"
#include "cli/report_text.h"
#include "cli/resonance.h"

namespace keldrix::cli {
namespace {

constexpr int kPlotRows = 18;
constexpr int kLeftLabelWidth = 8;   // "100.0kΩ " then the axis
constexpr int kRightLabelWidth = 8;  // the axis then " 10.0mA"
constexpr int kNarrowest = 40;

enum class Role { Plain, Axis, Impedance, Current, Both, Mark };

struct Cell {
  std::string glyph = " ";
  Role role = Role::Plain;
};

// The SGR colour of each role at each depth; Plain and Axis keep the
// terminal's own colours, so the chart suits dark and light backgrounds.
std::string_view ColourOf(Role role, ColourDepth depth) {
  if (depth == ColourDepth::None) return "";
  const bool many = depth == ColourDepth::Many;
  switch (role) {
    case Role::Impedance:
      return many ? "\x1b[38;5;214m" : "\x1b[1;33m";
    case Role::Current:
      return many ? "\x1b[38;5;45m" : "\x1b[1;36m";
    case Role::Both:
      return many ? "\x1b[38;5;255m" : "\x1b[1;37m";
    case Role::Mark:
      return many ? "\x1b[38;5;170m" : "\x1b[35m";
    case Role::Axis:
      return many ? "\x1b[38;5;245m" : "";
    case Role::Plain:
      break;
  }
  return "";
}

// A logarithmic axis over whole decades that hold every value.
struct LogAxis {
  double low = 0, high = 1;  // decades

  static std::optional<LogAxis> Covering(const std::vector<double>& values) {
    double least = HUGE_VAL, most = -HUGE_VAL;
    for (const double v : values) {
      if (v > 0 && std::isfinite(v)) {
        least = std::min(least, std::log10(v));
        most = std::max(most, std::log10(v));
      }
    }
    if (least > most) return std::nullopt;
    LogAxis axis{std::floor(least), std::ceil(most)};
    if (axis.high <= axis.low) axis.high = axis.low + 1;
    return axis;
  }

  // The plot row of a value, 0 at the top.
  int RowOf(double value) const {
    const double share = (high - std::log10(value)) / (high - low);
    return static_cast<int>(std::lround(share * (kPlotRows - 1)));
  }
  int RowOfDecade(double decade) const { return RowOf(std::pow(10.0, decade)); }
};

int CellCount(const std::string& text) {
  int cells = 0;
  for (const char c : text) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return cells;
}

class Chart {
 public:
  explicit Chart(int plotColumns) : columns_(plotColumns) {
    grid_.assign(kPlotRows, std::vector<Cell>(plotColumns));
  }

  void Put(int row, int column, std::string glyph, Role role) {
    if (row < 0 || row >= kPlotRows || column < 0 || column >= columns_) return;
    Cell& cell = grid_[row][column];
    const bool curve = role == Role::Impedance || role == Role::Current;
    const bool occupied = cell.role == Role::Impedance || cell.role == Role::Current;
    if (curve && occupied && cell.role != role) {
      cell = {"#", Role::Both};
    } else if (!(role == Role::Mark && (occupied || cell.role == Role::Both))) {
      cell = {std::move(glyph), role};
    }
  }

  // One curve: a glyph in every column that has a value, with the rows
  // between neighbouring columns filled so that steep parts stay joined.
  void Curve(const std::vector<double>& values, const LogAxis& axis, std::string_view glyph,
             Role role) {
    std::optional<int> previous;
    for (int column = 0; column < columns_; ++column) {
      const double v = values[column];
      if (!(v > 0 && std::isfinite(v))) {
        previous.reset();
        continue;
      }
      const int row = axis.RowOf(v);
      int top = row, bottom = row;
      if (previous && *previous < row) top = *previous + 1;
      if (previous && *previous > row) bottom = *previous - 1;
      for (int r = top; r <= bottom; ++r) Put(r, column, std::string(glyph), role);
      previous = row;
    }
  }

  void Mark(int column) {
    for (int row = 0; row < kPlotRows; ++row) Put(row, column, "┊", Role::Mark);
  }

  const std::vector<std::vector<Cell>>& grid() const { return grid_; }

 private:
  int columns_;
  std::vector<std::vector<Cell>> grid_;
};

std::string Coloured(const std::string& text, Role role, ColourDepth depth) {
  const std::string_view colour = ColourOf(role, depth);
  if (colour.empty() || text.empty()) return text;
  return std::string(colour) + text + "\x1b[0m";
}

std::string Padded(const std::string& text, int width, bool right) {
  const int pad = std::max(0, width - CellCount(text));
  return right ? std::string(pad, ' ') + text : text + std::string(pad, ' ');
}

// The labels of an axis's decades by plot row; with many decades every
// other one, so that labels never touch.
std::vector<std::string> DecadeLabels(const LogAxis& axis, std::string_view unit) {
  std::vector<std::string> labels(kPlotRows);
  const int decades = static_cast<int>(axis.high - axis.low);
  const int step = decades * 2 > kPlotRows ? 2 : 1;
  for (int d = 0; d <= decades; d += step) {
    labels[axis.RowOfDecade(axis.high - d)] =
        EngineeringText(std::pow(10.0, axis.high - d), unit, 1);
  }
  return labels;
}

// A line of short labels, each centred on a column, none touching the
// one before it.
class LabelLine {
 public:
  explicit LabelLine(int width) : cells_(width, " ") {}

  // False when the label would touch the previous one (it is left out).
  bool Place(int centre, const std::string& label) {
    const int count = CellCount(label);
    const int width = static_cast<int>(cells_.size());
    const int start = std::clamp(centre - count / 2, 0, std::max(0, width - count));
    if (start <= lastEnd_ || start + count > width) return false;
    int at = start;
    for (std::size_t b = 0; b < label.size();) {
      std::size_t n = 1;  // a µ is one cell of two bytes
      while (b + n < label.size() && (static_cast<unsigned char>(label[b + n]) & 0xC0) == 0x80) ++n;
      cells_[at++] = label.substr(b, n);
      b += n;
    }
    lastEnd_ = start + count;
    return true;
  }

  std::string Text() const {
    std::string text;
    for (const std::string& cell : cells_) text += cell;
    return text.erase(text.find_last_not_of(' ') + 1);
  }

 private:
  std::vector<std::string> cells_;
  int lastEnd_ = -1;
};

struct LegendItem {
  std::string text;
  Role role;
};

// Legend items three blanks apart, on as many lines as the width needs.
std::string Legend(const std::vector<LegendItem>& items, int width, ColourDepth depth) {
  std::string out;
  int used = 0;
  for (const LegendItem& item : items) {
    const int cells = CellCount(item.text);
    if (used > 0 && used + 3 + cells > width) {
      out += "\n";
      used = 0;
    }
    if (used > 0) {
      out += "   ";
      used += 3;
    }
    out += Coloured(item.text, item.role, depth);
    used += cells;
  }
  return out.empty() ? out : out + "\n";
}

}  // namespace

std::string SweepPlot(const SweepRequest& request, int width, ColourDepth colours, bool& faulted) {
  faulted = false;
  width = std::max(width, kNarrowest);
  const int plotColumns = width - kLeftLabelWidth - kRightLabelWidth;
  const double lowF = std::log10(request.from), highF = std::log10(request.to);
  auto frequencyAt = [&](int column) {
    return std::pow(10.0, lowF + (highF - lowF) * column / (plotColumns - 1));
  };
  auto columnOf = [&](double f) {
    return static_cast<int>(
        std::lround((std::log10(f) - lowF) / (highF - lowF) * (plotColumns - 1)));
  };

  std::vector<double> impedance(plotColumns), current(plotColumns);
  CircuitResults sample;
  for (int column = 0; column < plotColumns; ++column) {
    const SweepPoint point =
        ComputeAt(request.kind, request.inputs, static_cast<float>(frequencyAt(column)));
    const CircuitResults& r = point.results;
    faulted = faulted || !r.faults.empty();
    if (!FaultOf(r, &CircuitResults::impedance)) impedance[column] = r.impedance;
    if (!FaultOf(r, &CircuitResults::totalCurrent)) current[column] = r.totalCurrent;
    if (column == 0) sample = r;
  }

  const LogAxis impedanceAxis = LogAxis::Covering(impedance).value_or(LogAxis{});
  const LogAxis currentAxis = LogAxis::Covering(current).value_or(LogAxis{});
  Chart chart(plotColumns);

  // The marks first, so that the curves stand over them.
  std::vector<LegendItem> marks;
  std::vector<std::pair<int, std::string>> markNames;  // by column
  auto mark = [&](std::string_view name, double f) {
    if (!(f > 0)) return;
    marks.push_back({"┊ " + std::string(name) + " " + EngineeringText(f, "Hz", 4), Role::Mark});
    const int column = columnOf(f);
    if (column < 0 || column >= plotColumns) return;
    chart.Mark(column);
    markNames.emplace_back(column, name);
  };
  if (sample.resonantFrequency > 0 && !FaultOf(sample, &CircuitResults::resonantFrequency)) {
    mark("FR", sample.resonantFrequency);
    if (HasResonanceFigures(request.kind)) {
      const ResonanceFigures figures = ComputeResonance(request.kind, request.inputs, sample);
      mark("f1", figures.lowerHalfPower);
      mark("f2", figures.upperHalfPower);
    }
  }
  chart.Curve(impedance, impedanceAxis, "*", Role::Impedance);
  chart.Curve(current, currentAxis, "+", Role::Current);

  const std::vector<std::string> leftLabels = DecadeLabels(impedanceAxis, "Ω");
  const std::vector<std::string> rightLabels = DecadeLabels(currentAxis, "A");

  std::string out;
  out += Legend({{"* |Z| impedance (left)", Role::Impedance},
                 {"+ I total current (right)", Role::Current},
                 {std::string(KindName(request.kind)), Role::Plain}},
                width, colours);
  // The marks' names above their lines, left to right (only those with
  // room to stand).
  std::sort(markNames.begin(), markNames.end());
  LabelLine markLabels(width);
  for (const auto& [column, name] : markNames) markLabels.Place(kLeftLabelWidth + column, name);
  out += Coloured(markLabels.Text(), Role::Mark, colours) + "\n";
  for (int row = 0; row < kPlotRows; ++row) {
    const bool leftTick = !leftLabels[row].empty(), rightTick = !rightLabels[row].empty();
    out += Padded(leftLabels[row], kLeftLabelWidth - 1, true) +
           Coloured(leftTick ? "┤" : "│", Role::Axis, colours);
    // Runs of one role share one colour sequence.
    const auto& cells = chart.grid()[row];
    for (std::size_t k = 0; k < cells.size();) {
      std::string run;
      std::size_t end = k;
      for (; end < cells.size() && cells[end].role == cells[k].role; ++end) run += cells[end].glyph;
      out += Coloured(run, cells[k].role, colours);
      k = end;
    }
    out += Coloured(rightTick ? "├" : "│", Role::Axis, colours) + " " + rightLabels[row] + "\n";
  }

  // The frequency axis: a tick at every decade (and at 2 and 5 when the
  // sweep spans less than two decades), its label centred under it.
  std::vector<std::string> axisCells(plotColumns, "─");
  LabelLine frequencyLabels(width);
  const bool fine = highF - lowF < 2;
  for (int decade = static_cast<int>(std::floor(lowF)); decade <= std::ceil(highF); ++decade) {
    for (const int step : {1, 2, 5}) {
      if (step != 1 && !fine) continue;
      const double f = step * std::pow(10.0, decade);
      if (f < request.from * 0.999 || f > request.to * 1.001) continue;
      const int column = columnOf(f);
      axisCells[column] = "┴";
      frequencyLabels.Place(kLeftLabelWidth + column, EngineeringText(f, "Hz", 1));
    }
  }
  std::string axisLine = std::string(kLeftLabelWidth - 1, ' ') + "└";
  for (const std::string& cell : axisCells) axisLine += cell;
  out += Coloured(axisLine + "┘", Role::Axis, colours) + "\n";
  out += frequencyLabels.Text() + "\n";
  out += Legend(marks, width, colours);
  return out;
}

}  // namespace keldrix::cli
