#include "platform/browser/drawn_keys.h"

#include <array>
#include <string_view>
#include <vector>

#include "platform/pc_scan_codes.h"

namespace keldrix {
namespace {

constexpr unsigned char kFieldStartMarker = 16;  // ► before a field's text
constexpr unsigned char kMicroSign = 230;        // µ

using RowText = std::array<unsigned char, kScreenColumnCount>;

RowText TextOfRow(const ScreenState& screen, int row) {
  RowText text{};
  for (int column = 0; column < kScreenColumnCount; ++column) {
    text[static_cast<std::size_t>(column)] = CharacterOf(
        screen.cells[static_cast<std::size_t>((row - 1) * kScreenColumnCount + column)]);
  }
  return text;
}

bool IsWordCharacter(unsigned char c) {
  return c > ' ' && c < 0x7F;
}

// The run of words around column `at` (0-based): characters of plain text
// joined by single spaces. Two spaces, a frame or a picture's glyph end it.
// Returns [first, last] or nothing when `at` is on no word.
std::optional<std::pair<int, int>> RunAround(const RowText& text, int at) {
  const auto joins = [&](int column) {
    if (column < 0 || column >= kScreenColumnCount) return false;
    const unsigned char c = text[static_cast<std::size_t>(column)];
    if (IsWordCharacter(c)) return true;
    return c == ' ' && column > 0 && column + 1 < kScreenColumnCount &&
           IsWordCharacter(text[static_cast<std::size_t>(column - 1)]) &&
           IsWordCharacter(text[static_cast<std::size_t>(column + 1)]);
  };
  if (!joins(at)) return std::nullopt;
  int first = at;
  int last = at;
  while (joins(first - 1)) --first;
  while (joins(last + 1)) ++last;
  return std::pair{first, last};
}

bool IsChoiceKey(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string KeyOfTap(const ScreenState& screen, int row, int column) {
  if (row < 1 || row > kScreenRowCount || column < 1 || column > kScreenColumnCount) return "";
  const RowText text = TextOfRow(screen, row);
  const std::optional<std::pair<int, int>> run = RunAround(text, column - 1);
  if (!run) return "";
  const std::string_view words(reinterpret_cast<const char*>(text.data()) + run->first,
                               static_cast<std::size_t>(run->second - run->first + 1));
  // A run may hold more than one choice only where the program separates
  // them by a single space; the choice is then the last "[K]" at or before
  // the tapped cell.
  const std::size_t tapped = static_cast<std::size_t>(column - 1 - run->first);
  std::optional<char> choice;
  for (std::size_t i = 0; i + 2 < words.size() && i <= tapped; ++i) {
    if (words[i] == '[' && words[i + 2] == ']' &&
        IsChoiceKey(static_cast<unsigned char>(words[i + 1]))) {
      choice = words[i + 1];
    }
  }
  if (choice) return std::string(1, *choice);
  if (words.find("<F1>") != std::string_view::npos) return ExtendedKey(scan::FunctionKey(1));
  if (words.find("any key") != std::string_view::npos) return " ";
  return "";
}

std::optional<std::string> FieldMultiplierLetters(const ScreenState& screen) {
  if (LookOf(screen) == CursorLook::Hidden) return std::nullopt;
  const RowText text = TextOfRow(screen, screen.cursorRow);
  int fieldStart = screen.cursorColumn - 1;
  for (int column = fieldStart; column >= 0; --column) {
    if (text[static_cast<std::size_t>(column)] == kFieldStartMarker) {
      fieldStart = column;
      break;
    }
  }
  // The prompt's words, and among them the list "a, b, c" it ends with.
  std::vector<std::string> words(1);
  for (int column = 0; column < fieldStart; ++column) {
    const unsigned char c = text[static_cast<std::size_t>(column)];
    if (c == ' ' || !(IsWordCharacter(c) || c >= 0x80)) {
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back().push_back(static_cast<char>(c));
    }
  }
  if (words.back().empty()) words.pop_back();
  std::size_t listEnd = words.size();
  while (listEnd > 0 && words[listEnd - 1].back() != ',') --listEnd;
  if (listEnd == 0 || listEnd == words.size()) return std::string();
  std::size_t listStart = listEnd - 1;
  while (listStart > 0 && words[listStart - 1].back() == ',') --listStart;
  std::vector<std::string> items(words.begin() + static_cast<std::ptrdiff_t>(listStart),
                                 words.begin() + static_cast<std::ptrdiff_t>(listEnd) + 1);
  for (std::string& item : items) {
    if (item.back() == ',') item.pop_back();
  }
  // The unit is what every item ends with; what comes before it is the
  // multiplier.
  std::size_t unit = 0;
  for (;;) {
    const std::string& first = items.front();
    if (unit >= first.size()) break;
    const char c = first[first.size() - 1 - unit];
    bool shared = true;
    for (const std::string& item : items) {
      shared = shared && unit < item.size() && item[item.size() - 1 - unit] == c;
    }
    if (!shared) break;
    ++unit;
  }
  std::string letters;
  for (const std::string& item : items) {
    if (item.size() != unit + 1) continue;
    char letter = item.front();
    if (static_cast<unsigned char>(letter) == kMicroSign) letter = 'u';
    if (letters.find(letter) == std::string::npos) letters.push_back(letter);
  }
  return letters;
}

}  // namespace keldrix
