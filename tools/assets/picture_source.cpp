// Parsing of picture sources into cell rectangles.
#include "picture_source.h"

#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace keldrix {
namespace {

constexpr std::array<const char*, 16> kColourNames = {
    "black",    "blue",         "green",    "cyan",      "red",        "magenta",
    "brown",    "lightgrey",    "darkgrey", "lightblue", "lightgreen", "lightcyan",
    "lightred", "lightmagenta", "yellow",   "white"};

int ColourNumber(const std::string& word, int highest, const std::string& where) {
  for (int n = 0; n <= highest; ++n) {
    if (word == kColourNames[n] || word == std::to_string(n)) return n;
  }
  throw AssetError(where + ": '" + word + "' is no colour" +
                   (highest < 15 ? " a background can take (0-7)" : ""));
}

// Splits UTF-8 into code points; malformed text is refused.
std::vector<char32_t> CodePoints(std::string_view text, const std::string& where) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<Utf8Character> character = DecodeUtf8(text.substr(i));
    if (!character) throw AssetError(where + ": malformed UTF-8");
    points.push_back(character->codePoint);
    i += character->length;
  }
  return points;
}

std::string Glyph(char32_t point) {
  std::string out;
  AppendUtf8(out, point);
  return out;
}

}  // namespace

std::uint8_t AttributeOfPhrase(const std::string& phrase, const std::string& where) {
  std::istringstream words(phrase);
  std::string foreground, on, background, blink, extra;
  words >> foreground >> on >> background >> blink >> extra;
  if (on != "on" || background.empty() || !(blink.empty() || blink == "blink") || !extra.empty()) {
    throw AssetError(where + ": write a colour as '<foreground> on <background> [blink]'");
  }
  const int attribute =
      ColourNumber(background, 7, where) * 16 + ColourNumber(foreground, 15, where);
  return static_cast<std::uint8_t>(attribute + (blink.empty() ? 0 : 128));
}

Picture ParsePictureSource(std::string_view text, const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream stream{std::string(text)};
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  Picture picture;
  std::map<char, std::uint8_t> legend;
  std::vector<std::vector<std::uint8_t>> glyphRows, colourRows;
  std::size_t n = 0;
  auto where = [&](std::size_t index) { return name + ":" + std::to_string(index + 1); };
  auto takeLayer = [&](const char* layer) {
    if (picture.rows == 0) throw AssetError(where(n) + ": 'size' must come before the " + layer);
    if (n + picture.rows >= lines.size()) {
      throw AssetError(where(n) + ": the " + std::string(layer) + " need " +
                       std::to_string(picture.rows) + " lines; the file ends first");
    }
    std::vector<std::string> layerLines(lines.begin() + n + 1,
                                        lines.begin() + n + 1 + picture.rows);
    const std::size_t firstLine = n + 1;
    n += picture.rows;
    return std::pair{layerLines, firstLine};
  };
  for (; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "title") {
      std::getline(words >> std::ws, picture.title);
    } else if (keyword == "size") {
      if (!(words >> picture.rows >> picture.columns) || picture.rows < 1 || picture.rows > 25 ||
          picture.columns < 1 || picture.columns > 80) {
        throw AssetError(where(n) + ": write 'size <rows 1-25> <columns 1-80>'");
      }
    } else if (keyword == "colour") {
      std::string letter, equals, phrase;
      words >> letter >> equals;
      std::getline(words >> std::ws, phrase);
      if (letter.size() != 1 || letter[0] == ' ' || equals != "=") {
        throw AssetError(where(n) + ": write 'colour <letter> = <foreground> on <background>'");
      }
      if (legend.count(letter[0]))
        throw AssetError(where(n) + ": '" + letter + "' is defined twice");
      legend[letter[0]] = AttributeOfPhrase(phrase, where(n));
    } else if (keyword == "glyphs") {
      auto [layer, firstLine] = takeLayer("glyphs");
      for (std::size_t r = 0; r < layer.size(); ++r) {
        const auto points = CodePoints(layer[r], where(firstLine + r));
        if (static_cast<int>(points.size()) > picture.columns) {
          throw AssetError(where(firstLine + r) + ": " + std::to_string(points.size()) +
                           " glyphs on a row of " + std::to_string(picture.columns));
        }
        std::vector<std::uint8_t> codes(picture.columns, 32);
        for (std::size_t c = 0; c < points.size(); ++c) {
          const auto code = points[c] == U'\t' ? std::nullopt : CodeOfGlyph(points[c]);
          if (!code) {
            throw AssetError(where(firstLine + r) + ", column " + std::to_string(c + 1) + ": '" +
                             Glyph(points[c]) + "' is not in code page 437");
          }
          codes[c] = *code;
        }
        glyphRows.push_back(codes);
      }
    } else if (keyword == "colours") {
      auto [layer, firstLine] = takeLayer("colours");
      for (std::size_t r = 0; r < layer.size(); ++r) {
        const std::string& letters = layer[r];
        const std::string at = where(firstLine + r);
        if (letters.empty()) throw AssetError(at + ": a colour line needs at least one letter");
        if (static_cast<int>(letters.size()) > picture.columns) {
          throw AssetError(at + ": " + std::to_string(letters.size()) +
                           " colour letters on a row of " + std::to_string(picture.columns));
        }
        std::vector<std::uint8_t> attributes;
        for (int c = 0; c < picture.columns; ++c) {
          const char letter = letters[std::min<std::size_t>(c, letters.size() - 1)];
          const auto found = legend.find(letter);
          if (found == legend.end()) {
            throw AssetError(at + ", column " + std::to_string(c + 1) + ": no colour '" +
                             std::string(1, letter) + "' in the legend");
          }
          attributes.push_back(found->second);
        }
        colourRows.push_back(attributes);
      }
    } else {
      throw AssetError(where(n) + ": unknown line '" + keyword + "'");
    }
  }
  if (glyphRows.empty() || colourRows.empty()) {
    throw AssetError(name + ": a picture needs 'size', 'glyphs' and 'colours'");
  }
  picture.cells.clear();
  for (int r = 0; r < picture.rows; ++r) {
    for (int c = 0; c < picture.columns; ++c) {
      picture.cells.push_back(MakeCellWord(glyphRows[r][c], colourRows[r][c]));
    }
  }
  return picture;
}

Picture ReadPictureSource(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return ParsePictureSource(text.str(), path.filename().string());
}

}  // namespace keldrix
