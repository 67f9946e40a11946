// The texts of `keldrix --help` and `keldrix --version`.
#pragma once

#include <string>

namespace keldrix::cli {

std::string UsageText();
std::string VersionText();

}  // namespace keldrix::cli
