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

// Turns the text form of a picture into a rectangle of cell words. One pass over the lines hands
// each keyword to its routine; the routines share the size, the colour legend and the current line
// index, so the size must come before either layer and a letter must be defined before the colour
// layer that uses it. Glyphs and attributes are gathered as separate rows and joined cell by cell
// at the end. Bad input ends the parse with an AssetError. The position of a name in this table is
// its colour number, so the order matters.
constexpr std::array<const char*, 16> kColourNames = {
    "black",    "blue",         "green",    "cyan",      "red",        "magenta",
    "brown",    "lightgrey",    "darkgrey", "lightblue", "lightgreen", "lightcyan",
    "lightred", "lightmagenta", "yellow",   "white"};

// Compares the word as text with each name and number up to `highest`, which may not exceed 15,
// the last index of the table. Both 'lightblue' and '9' give 9, but '09' is refused.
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
  // i counts bytes and moves by the length of each character, while the result has one element per
  // character, so its indexes serve as columns.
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

// Packs foreground into bits 0-3, background into bits 4-6 and blink into bit 7. 'yellow on blue
// blink' gives 1 * 16 + 14 + 128 = 158.
std::uint8_t AttributeOfPhrase(const std::string& phrase, const std::string& where) {
  std::istringstream words(phrase);
  std::string foreground, on, background, blink, extra;
  // A missing word leaves its string empty, and `extra` is there only to catch words after the
  // phrase.
  words >> foreground >> on >> background >> blink >> extra;
  if (on != "on" || background.empty() || !(blink.empty() || blink == "blink") || !extra.empty()) {
    throw AssetError(where + ": write a colour as '<foreground> on <background> [blink]'");
  }
  const int attribute =
      ColourNumber(background, 7, where) * 16 + ColourNumber(foreground, 15, where);
  return static_cast<std::uint8_t>(attribute + (blink.empty() ? 0 : 128));
}

namespace {

// The parse of one source: its lines, where it has got to, and what the
// lines read so far have defined. Each keyword has a routine of its own,
// which reads its line (and, for a layer, the lines below it).
class SourceParser {
 public:
  SourceParser(std::string_view text, const std::string& name) : name_(name) {
    std::istringstream stream{std::string(text)};
    for (std::string line; std::getline(stream, line);) {
      // Sources with CR LF line ends would otherwise carry a stray character into titles and
      // layers.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(line);
    }
  }

  Picture Parse() {
    // TakeLayer also moves n_, so a layer's lines are never looked at as keywords.
    for (; n_ < lines_.size(); ++n_) {
      const std::string& line = lines_[n_];
      // Only a truly empty line or a # in the first column is skipped; a line of blanks has an
      // empty keyword and is refused as unknown.
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string keyword;
      words >> keyword;
      if (keyword == "title") {
        ParseTitle(words);
      } else if (keyword == "size") {
        ParseSize(words);
      } else if (keyword == "colour") {
        ParseColour(words);
      } else if (keyword == "glyphs") {
        ParseGlyphs();
      } else if (keyword == "colours") {
        ParseColours();
      } else {
        throw AssetError(Where(n_) + ": unknown line '" + keyword + "'");
      }
    }
    return Assemble();
  }

 private:
  std::string Where(std::size_t index) const { return name_ + ":" + std::to_string(index + 1); }

  // Keeps blanks inside and after the title. A later title line replaces an earlier one, and one
  // without text changes nothing.
  void ParseTitle(std::istringstream& words) { std::getline(words >> std::ws, picture_.title); }

  void ParseSize(std::istringstream& words) {
    if (!(words >> picture_.rows >> picture_.columns) || picture_.rows < 1 || picture_.rows > 25 ||
        picture_.columns < 1 || picture_.columns > 80) {
      throw AssetError(Where(n_) + ": write 'size <rows 1-25> <columns 1-80>'");
    }
  }

  void ParseColour(std::istringstream& words) {
    std::string letter, equals, phrase;
    words >> letter >> equals;
    std::getline(words >> std::ws, phrase);
    // The size is in bytes, so a letter outside ASCII is refused; ParseColours looks letters up
    // byte by byte. Blanks around the equals sign are required, as the words are split at them.
    if (letter.size() != 1 || letter[0] == ' ' || equals != "=") {
      throw AssetError(Where(n_) + ": write 'colour <letter> = <foreground> on <background>'");
    }
    // Checked before the assignment below, which would silently overwrite the earlier colour.
    if (legend_.count(letter[0])) {
      throw AssetError(Where(n_) + ": '" + letter + "' is defined twice");
    }
    legend_[letter[0]] = AttributeOfPhrase(phrase, Where(n_));
  }

  // The `rows` lines below the keyword line of a layer, and the index of
  // the first; the parse goes on after them.
  std::pair<std::vector<std::string>, std::size_t> TakeLayer(const char* layer) {
    // ParseSize accepts no fewer than 1 row, so 0 means that no size has been read.
    if (picture_.rows == 0) {
      throw AssetError(Where(n_) + ": 'size' must come before the " + layer);
    }
    // With the keyword at index 3 and 2 rows, the layer is at indexes 4 and 5, so at least 6 lines
    // must exist.
    if (n_ + picture_.rows >= lines_.size()) {
      throw AssetError(Where(n_) + ": the " + std::string(layer) + " need " +
                       std::to_string(picture_.rows) + " lines; the file ends first");
    }
    // Taken as they stand: inside a layer an empty line or one starting with # is content.
    std::vector<std::string> layerLines(lines_.begin() + n_ + 1,
                                        lines_.begin() + n_ + 1 + picture_.rows);
    const std::size_t firstLine = n_ + 1;
    // Leaves n_ on the layer's last line; the loop in Parse then steps past it.
    n_ += picture_.rows;
    return {layerLines, firstLine};
  }

  void ParseGlyphs() {
    auto [layer, firstLine] = TakeLayer("glyphs");
    for (std::size_t r = 0; r < layer.size(); ++r) {
      const auto points = CodePoints(layer[r], Where(firstLine + r));
      // Counts characters, not bytes, so a box-drawing glyph of three UTF-8 bytes fills one cell.
      if (static_cast<int>(points.size()) > picture_.columns) {
        throw AssetError(Where(firstLine + r) + ": " + std::to_string(points.size()) +
                         " glyphs on a row of " + std::to_string(picture_.columns));
      }
      // Starting from blanks (32) is what fills out a short line.
      std::vector<std::uint8_t> codes(picture_.columns, 32);
      for (std::size_t c = 0; c < points.size(); ++c) {
        // A tab is refused without asking CodeOfGlyph.
        const auto code = points[c] == U'\t' ? std::nullopt : CodeOfGlyph(points[c]);
        if (!code) {
          throw AssetError(Where(firstLine + r) + ", column " + std::to_string(c + 1) + ": '" +
                           Glyph(points[c]) + "' is not in code page 437");
        }
        codes[c] = *code;
      }
      glyphRows_.push_back(codes);
    }
  }

  void ParseColours() {
    auto [layer, firstLine] = TakeLayer("colours");
    for (std::size_t r = 0; r < layer.size(); ++r) {
      const std::string& letters = layer[r];
      const std::string at = Where(firstLine + r);
      // The lookup below takes the last letter by size() - 1, which would wrap around on an empty
      // line.
      if (letters.empty()) throw AssetError(at + ": a colour line needs at least one letter");
      if (static_cast<int>(letters.size()) > picture_.columns) {
        throw AssetError(at + ": " + std::to_string(letters.size()) +
                         " colour letters on a row of " + std::to_string(picture_.columns));
      }
      std::vector<std::uint8_t> attributes;
      for (int c = 0; c < picture_.columns; ++c) {
        // Past the end of the line the last letter repeats: 'bbY' on 5 columns reads as b b Y Y Y.
        const char letter = letters[std::min<std::size_t>(c, letters.size() - 1)];
        // find leaves the legend alone, where indexing would add an unknown letter with attribute
        // 0.
        const auto found = legend_.find(letter);
        if (found == legend_.end()) {
          throw AssetError(at + ", column " + std::to_string(c + 1) + ": no colour '" +
                           std::string(1, letter) + "' in the legend");
        }
        attributes.push_back(found->second);
      }
      colourRows_.push_back(attributes);
    }
  }

  Picture Assemble() {
    // A layer adds at least one row, so an empty list means its keyword never came.
    if (glyphRows_.empty() || colourRows_.empty()) {
      throw AssetError(name_ + ": a picture needs 'size', 'glyphs' and 'colours'");
    }
    picture_.cells.clear();
    for (int r = 0; r < picture_.rows; ++r) {
      for (int c = 0; c < picture_.columns; ++c) {
        picture_.cells.push_back(MakeCellWord(glyphRows_[r][c], colourRows_[r][c]));
      }
    }
    return picture_;
  }

  // Held by reference: the string must outlive the parser, which ParsePictureSource ensures by
  // using it within one expression.
  const std::string& name_;
  std::vector<std::string> lines_;
  std::size_t n_ = 0;  // the line being read
  Picture picture_;
  std::map<char, std::uint8_t> legend_;
  std::vector<std::vector<std::uint8_t>> glyphRows_, colourRows_;
};

}  // namespace

Picture ParsePictureSource(std::string_view text, const std::string& name) {
  return SourceParser(text, name).Parse();
}

Picture ReadPictureSource(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(path.string() + ": cannot be read");
  std::ostringstream text;
  // An empty file gives an empty text, which Assemble then refuses for its missing layers.
  text << in.rdbuf();
  // Messages from the parse carry the file name without its directory.
  return ParsePictureSource(text.str(), path.filename().string());
}

}  // namespace keldrix
