// "Did you mean ...": the known word nearest to a misspelt one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace keldrix::cli {

// The candidate within a small number of edits of `word` (a letter added,
// dropped, changed or two swapped; ignoring case), the nearest when several
// are; nothing when none is near enough to be a likely slip.
std::optional<std::string> Nearest(std::string_view word, std::span<const std::string_view> known);

}  // namespace keldrix::cli
