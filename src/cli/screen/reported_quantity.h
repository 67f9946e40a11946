// One quantity as the command line reports it: its full value, its fault
// if its step faulted, and its text and row as the screen shows them;
// and how a list of them is written as JSON members and CSV lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/fault.h"

namespace keldrix::cli {

// Texts are UTF-8.
struct ReportedQuantity {
  std::string key;  // "impedance", "R", ...
  float value = 0;  // in base units, unscaled
  std::optional<FaultKind> fault;
  std::string shown;  // the value's text as the screen shows it ("" for none)
  std::string row;    // the whole row as the window shows it
  // The key of the faulted quantity whose leftover value this one was
  // computed from, when it was ("" when none).
  std::string follows = {};
};

// The name a report gives a fault ("division by zero").
std::string FaultName(FaultKind kind);

// Code page 437 screen text as UTF-8 without the blanks around it.
std::string ShownText(const std::string& cp437);

// `"key": {"value": …, "text": …, "row": …, "fault": …}` members, one a
// line, indented for an object two levels deep, with `"follows": "<key>"`
// after the fault when the value came from a faulted step's leftover. A
// faulted value is null.
// Without `withRow` the row and fault are left out (typed inputs).
std::string QuantityMembers(const std::vector<ReportedQuantity>& quantities, bool withRow);

// `section,key,value,text,fault` lines; a faulted value is empty.
std::string QuantityCsv(std::string_view section, const std::vector<ReportedQuantity>& quantities);
inline constexpr std::string_view kQuantityCsvHeader = "section,quantity,value,text,fault\n";

}  // namespace keldrix::cli
