// Drawing the parts of a run, the corners of the tolerance box, and the
// study's percentiles through the streamed selection.
#include "analysis/tolerance.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "analysis/counter_random.h"
#include "analysis/streamed_percentiles.h"

namespace keldrix::analysis {
namespace {

constexpr std::array<std::string_view, kToleratedCount> kNames = {"R", "L", "C", "V", "F"};
// Numbers a run may draw: two for each value (a normal draw takes two).
constexpr std::uint64_t kDrawsPerRun = 2 * kToleratedCount;

double& ValueOf(Components& parts, std::size_t k) {
  switch (k) {
    case 0:
      return parts.resistance;
    case 1:
      return parts.inductance;
    case 2:
      return parts.capacitance;
    case 3:
      return parts.voltage;
    default:
      return parts.frequency;
  }
}

bool KindHas(Kind kind, std::size_t k) {
  switch (k) {
    case 0:
      return HasResistor(kind);
    case 1:
      return HasInductor(kind);
    case 2:
      return HasCapacitor(kind);
    default:
      return true;
  }
}

std::vector<QuantityId> ColumnsOf(Kind kind) {
  std::vector<QuantityId> ids;
  for (const QuantityInfo& info : AllQuantities()) {
    if (Applies(kind, info.id)) ids.push_back(info.id);
  }
  return ids;
}

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// The quantities of one circuit, value c at out[c * stride].
void Row(Kind kind, const Components& parts, const std::vector<QuantityId>& columns, double* out,
         std::size_t stride = 1) {
  if (RefusalOf(kind, parts)) {
    for (std::size_t c = 0; c < columns.size(); ++c) out[c * stride] = kNoValue;
    return;
  }
  std::array<double, kQuantityCount> values;
  AnalyseValues(kind, parts, values);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    out[c * stride] = values[static_cast<std::size_t>(columns[c])];
  }
}

// The runs [first, first + count) of a study, column after column.
void Runs(const ToleranceStudy& study, const std::vector<QuantityId>& columns, std::uint64_t first,
          std::uint64_t count, std::span<double> out) {
  for (std::uint64_t r = 0; r < count; ++r) {
    Row(study.kind, DrawParts(study, first + r), columns, out.data() + r, count);
  }
}

}  // namespace

std::string_view ToleratedName(ToleratedValue value) {
  return kNames[static_cast<std::size_t>(value)];
}

std::optional<ToleratedValue> ToleratedOfName(std::string_view name) {
  if (name.size() != 1) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  for (std::size_t k = 0; k < kNames.size(); ++k) {
    if (kNames[k][0] == letter) return static_cast<ToleratedValue>(k);
  }
  return std::nullopt;
}

std::optional<std::string> RefusalOf(const ToleranceStudy& study) {
  if (auto why = RefusalOf(study.kind, study.nominal)) return why;
  const bool normal = study.law == ToleranceLaw::Normal;
  for (std::size_t k = 0; k < kToleratedCount; ++k) {
    const double t = study.tolerance[k];
    const std::string name(kNames[k]);
    if (t == 0) continue;
    if (!KindHas(study.kind, k)) {
      return std::string(KindName(study.kind)) + " has no " + name + " to give a tolerance";
    }
    const bool inRange = normal ? t > 0 && t <= kWidestNormal : t > 0 && t < kWidestUniform;
    if (!inRange) {
      return "the tolerance of " + name +
             (normal ? " must be above 0% and at most 33% for a normal law"
                     : " must be above 0% and below 100%");
    }
  }
  if (study.runs == 0) return "the number of runs must be at least 1";
  return std::nullopt;
}

Components DrawParts(const ToleranceStudy& study, std::uint64_t run) {
  Components parts = study.nominal;
  const std::uint64_t key = KeyOfSeed(study.seed);
  for (std::size_t k = 0; k < kToleratedCount; ++k) {
    const double t = study.tolerance[k];
    if (t == 0) continue;
    const std::uint64_t counter = run * kDrawsPerRun + 2 * k;
    const double u = UnitInterval(CounterBits(key, counter));
    double factor = 0;
    if (study.law == ToleranceLaw::Uniform) {
      factor = 1 + t * (2 * u - 1);
    } else {  // Box-Muller: 1 − u is in (0, 1], so the logarithm is finite
      const double angle = kTwoPi * UnitInterval(CounterBits(key, counter + 1));
      factor = 1 + t / 3 * std::sqrt(-2 * std::log(1 - u)) * std::cos(angle);
    }
    ValueOf(parts, k) *= factor;
  }
  return parts;
}

std::vector<QuantityId> StudyColumns(Kind kind) {
  return ColumnsOf(kind);
}

void RunValues(const ToleranceStudy& study, const std::vector<QuantityId>& columns,
               std::uint64_t run, double* out, std::size_t stride) {
  Row(study.kind, DrawParts(study, run), columns, out, stride);
}

ToleranceResult RunTolerance(const ToleranceStudy& study) {
  const std::vector<QuantityId> columns = ColumnsOf(study.kind);
  ToleranceResult result;
  // The corners: every toleranced value at its low or high end.
  std::vector<std::size_t> toleranced;
  for (std::size_t k = 0; k < kToleratedCount; ++k) {
    if (study.tolerance[k] != 0) toleranced.push_back(k);
  }
  result.corners = std::uint64_t{1} << toleranced.size();
  std::vector<double> row(columns.size());
  const Components nominal = study.nominal;
  Row(study.kind, nominal, columns, row.data());
  result.quantities.resize(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    result.quantities[c].id = columns[c];
    if (!std::isnan(row[c])) result.quantities[c].nominal = row[c];
  }
  for (std::uint64_t corner = 0; corner < result.corners; ++corner) {
    Components parts = nominal;
    for (std::size_t j = 0; j < toleranced.size(); ++j) {
      const double t = study.tolerance[toleranced[j]];
      ValueOf(parts, toleranced[j]) *= (corner >> j) & 1 ? 1 + t : 1 - t;
    }
    Row(study.kind, parts, columns, row.data());
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (std::isnan(row[c])) continue;
      QuantitySpread& s = result.quantities[c];
      s.cornerLowest = s.cornerLowest ? std::min(*s.cornerLowest, row[c]) : row[c];
      s.cornerHighest = s.cornerHighest ? std::max(*s.cornerHighest, row[c]) : row[c];
    }
  }
  PercentileStudy percentiles;
  percentiles.rows = study.runs;
  percentiles.columns = columns.size();
  percentiles.percents.assign(kSpreadPercents.begin(), kSpreadPercents.end());
  percentiles.threads = study.threads;
  const PercentileResult order = StreamedPercentiles(
      percentiles, [&](std::uint64_t first, std::uint64_t count, std::span<double> out) {
        Runs(study, columns, first, count, out);
      });
  result.passes = order.passes;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const ColumnOrder& column = order.columns[c];
    QuantitySpread& s = result.quantities[c];
    s.withValue = column.count;
    if (column.count == 0) continue;
    s.order[0] = column.minimum;
    for (std::size_t p = 0; p < kSpreadPercents.size(); ++p) s.order[p + 1] = column.values[p];
    s.order[6] = column.maximum;
  }
  return result;
}

ToleranceHistogram HistogramOf(const ToleranceStudy& study, const QuantitySpread& spread,
                               std::size_t bins) {
  const std::vector<QuantityId> columns = ColumnsOf(study.kind);
  std::size_t column = 0;
  while (column < columns.size() && columns[column] != spread.id) ++column;
  ToleranceHistogram histogram{spread.order[0], spread.order[6], {}};
  if (column == columns.size() || spread.withValue == 0 || bins == 0) return histogram;
  PercentileStudy pass;
  pass.rows = study.runs;
  pass.columns = columns.size();
  pass.threads = study.threads;
  histogram.counts = ColumnHistogram(
      pass,
      [&](std::uint64_t first, std::uint64_t count, std::span<double> out) {
        Runs(study, columns, first, count, out);
      },
      column, histogram.low, histogram.high, bins);
  return histogram;
}

}  // namespace keldrix::analysis
