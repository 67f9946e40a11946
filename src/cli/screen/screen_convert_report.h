// `keldrix convert`: the complex-number conversions of the complex
// numbers menu, reported as the result rows of their screens, or as JSON
// or CSV with each quantity's full value beside its screen text.
#pragma once

#include <string>
#include <vector>

#include "cli/screen/screen_solve_report.h"

namespace keldrix::cli {

enum class ConversionWay { RectangularToPolar, PolarToRectangular };

struct ConvertReport {
  ConversionWay way{};
  std::vector<ReportedQuantity> inputs;
  std::vector<ReportedQuantity> outputs;
  bool faulted = false;
};

// Types the two values into the conversion's fields. On a refusal `error`
// names the argument and why, and nothing is returned.
std::optional<ConvertReport> Convert(ConversionWay way, const std::string& first,
                                     const std::string& second, std::string& error);

std::string ConvertText(const ConvertReport& report);
std::string ConvertJson(const ConvertReport& report);
std::string ConvertCsv(const ConvertReport& report);

}  // namespace keldrix::cli
