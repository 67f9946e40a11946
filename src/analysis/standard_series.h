// The standard series of preferred part values, E6 to E192: the values a
// maker stocks in each decade. A designed value is rounded to its
// neighbours in a series; the design room then picks, among neighbouring
// values of every designed part together, the set that best meets the
// targets.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace keldrix::analysis {

enum class StandardSeries { E6, E12, E24, E48, E96, E192 };

// "E6" ... "E192" and back (ignoring case: "e12").
std::string_view SeriesName(StandardSeries series);
std::optional<StandardSeries> SeriesOfName(std::string_view name);

// The series' values in one decade as whole numbers of its significant
// digits, ascending: E12 is 10 12 15 ... 82, E96 is 100 102 ... 976.
// E48, E96 and E192 are the published tables (E192 has 920 where the
// rounded geometric formula gives 919).
std::span<const int> SeriesDigits(StandardSeries series);

// The series' values around a positive, finite value: `each` values at or
// below it and `each` values above it, ascending, across decades where
// needed (a value that is itself in the series is among those at or
// below). Empty for a value that is not positive and finite.
std::vector<double> NeighbouringValues(StandardSeries series, double value, int each);

// The series value nearest to a positive, finite value, by ratio (the
// geometric middle between two values is the boundary).
double NearestValue(StandardSeries series, double value);

}  // namespace keldrix::analysis
