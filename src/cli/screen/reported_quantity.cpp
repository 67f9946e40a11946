// Writing reported quantities as JSON members and CSV lines.
#include "cli/screen/reported_quantity.h"

#include "cli/front/report_text.h"
#include "platform/cp437.h"

namespace keldrix::cli {

// Turns reported quantities into JSON and CSV text, with fault names taken from the message of a
// Fault built for the kind. The fault, not the stored number, decides whether a value is written.
// The shown text is written in either case, so a faulted quantity can still carry text.
std::string FaultName(FaultKind kind) {
  return Fault(kind).what();
}

// For "  47 " first is 2 and last is 3, so two bytes are kept; blank or empty text gives an empty
// string.
std::string ShownText(const std::string& cp437) {
  const std::size_t first = cp437.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = cp437.find_last_not_of(' ');
  return Utf8FromCp437(cp437.substr(first, last - first + 1));
}

std::string QuantityMembers(const std::vector<ReportedQuantity>& quantities, bool withRow) {
  std::string out;
  for (const ReportedQuantity& q : quantities) {
    // The separator goes before a member, so no comma trails the last one, which JSON would not
    // allow.
    if (!out.empty()) out += ",\n";
    out += "    " + JsonString(q.key) +
           ": {\"value\": " + (q.fault ? std::string("null") : MachineNumber(q.value)) +
           ", \"text\": " + JsonString(q.shown);
    if (withRow) {
      out += ", \"row\": " + JsonString(q.row) +
             ", \"fault\": " + (q.fault ? JsonString(FaultName(*q.fault)) : std::string("null"));
      if (!q.follows.empty()) out += ", \"follows\": " + JsonString(q.follows);
    }
    out += "}";
  }
  return out + "\n";
}

// The section is written without quoting, so it must hold no comma, quote or line break.
std::string QuantityCsv(std::string_view section, const std::vector<ReportedQuantity>& quantities) {
  std::string out;
  for (const ReportedQuantity& q : quantities) {
    out += std::string(section) + "," + CsvField(q.key) + "," +
           (q.fault ? "" : MachineNumber(q.value)) + "," + CsvField(q.shown) + "," +
           (q.fault ? CsvField(FaultName(*q.fault)) : "") + "\n";
  }
  return out;
}

}  // namespace keldrix::cli
