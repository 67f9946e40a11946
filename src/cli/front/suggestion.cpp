// The edit distance with swaps of neighbours counted as one edit, since
// "sereis" is one slip of the fingers, not two. Of names equally near, one
// with the same letters in another order wins, then the one nearer in
// length: "series-rcl" is series-rlc with two letters swapped rather than
// series-rl with one added, "series-lr" series-rl rather than series-lc.
#include "cli/front/suggestion.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>
#include <vector>

namespace keldrix::cli {
namespace {

std::size_t Edits(std::string_view a, std::string_view b) {
  const std::size_t rows = a.size() + 1, columns = b.size() + 1;
  std::vector<std::size_t> d(rows * columns);
  auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * columns + j]; };
  for (std::size_t i = 0; i < rows; ++i) at(i, 0) = i;
  for (std::size_t j = 0; j < columns; ++j) at(0, j) = j;
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  for (std::size_t i = 1; i < rows; ++i) {
    for (std::size_t j = 1; j < columns; ++j) {
      const std::size_t change = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
          lower(a[i - 2]) == lower(b[j - 1])) {
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
      }
    }
  }
  return at(rows - 1, columns - 1);
}

// Whether the two hold the same letters, ignoring case, in any order.
bool SameLetters(std::string_view a, std::string_view b) {
  auto letters = [](std::string_view text) {
    std::string lowered;
    for (char c : text) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::sort(lowered.begin(), lowered.end());
    return lowered;
  };
  return letters(a) == letters(b);
}

}  // namespace

std::optional<std::string> Nearest(std::string_view word, std::span<const std::string_view> known) {
  // Two slips in a long word, one in a short one, none in a word of two
  // letters: "--no" is not a slip of "--to".
  const std::size_t letters = word.size() - std::min(word.find_first_not_of('-'), word.size());
  const std::size_t allowed = letters > 6 ? 2 : letters > 2 ? 1 : 0;
  std::optional<std::string> best;
  if (allowed == 0) return best;
  std::tuple<std::size_t, bool, std::size_t> bestRank{allowed + 1, true, 0};
  for (std::string_view candidate : known) {
    const std::size_t edits = Edits(word, candidate);
    const std::size_t lengthGap =
        std::max(word.size(), candidate.size()) - std::min(word.size(), candidate.size());
    const std::tuple<std::size_t, bool, std::size_t> rank{edits, !SameLetters(word, candidate),
                                                          lengthGap};
    if (rank < bestRank) {
      bestRank = rank;
      best = std::string(candidate);
    }
  }
  return best;
}

}  // namespace keldrix::cli
