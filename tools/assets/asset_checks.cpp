// The checks of a finished asset directory.
#include "asset_checks.h"

#include <map>

#include "asset_files.h"
#include "library_file.h"
#include "run_length_code.h"

namespace keldrix {
namespace {

// Judges a finished set of asset files and returns the faults as lines of text.
// CheckAssetDirectory loads the files and checks their sizes, then the library headers, then
// decodes each entry of KnownPictures. A decoded picture goes one of three ways: twelve-row ones
// to CheckSchematic, help pages to CheckHelpPage, the rest to a comparison with a raw screen
// image. CheckSchematic gets its places from EchoFields and tests them with this function, which
// takes a space or character 0 as blank and ignores the foreground colour.
bool IsBlankOnBlack(CellWord cell) {
  const int character = CharacterOf(cell);
  return (character == 32 || character == 0) && BackgroundOf(AttributeOf(cell)) == 0;
}

std::string At(int row, int column) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

}  // namespace

// The order matters: CheckAssetDirectory takes the next entry's first word as the end of the
// current picture, so a library's entries must stay together and ascend. A new schematic also
// needs its fields in EchoFields, and a new background in KELDRIX.PSL needs its image in
// menuImages.
const std::vector<KnownPicture>& KnownPictures() {
  static const std::vector<KnownPicture> pictures = {
      {"KELDRIX.PSL", 2, 12, 34, "series RL schematic"},
      {"KELDRIX.PSL", 244, 12, 34, "series RC schematic"},
      {"KELDRIX.PSL", 486, 12, 34, "series LC schematic"},
      {"KELDRIX.PSL", 728, 12, 34, "series RLC schematic"},
      {"KELDRIX.PSL", 979, 12, 34, "parallel RL schematic"},
      {"KELDRIX.PSL", 1257, 12, 34, "parallel RC schematic"},
      {"KELDRIX.PSL", 1535, 12, 34, "parallel LC schematic"},
      {"KELDRIX.PSL", 1809, 12, 34, "parallel RLC schematic"},
      {"KELDRIX.PSL", 2132, 25, 80, "main menu background"},
      {"KELDRIX.PSL", 3078, 25, 80, "AC circuits menu background"},
      {"KELDRIX.PSL", 3772, 25, 80, "complex numbers menu background"},
      {"ACHELP.PSL", 2, 25, 80, "main menu help page"},
      {"ACHELP.PSL", 1307, 25, 80, "AC circuits menu help page"},
      {"ACHELP.PSL", 2225, 25, 80, "complex numbers menu help page"},
  };
  return pictures;
}

std::vector<OverwrittenCells> EchoFields(int first) {
  // The typed text fills at most its field (4 or 5 cells); the unit
  // follows: one cell for ohm, henry, farad and volt, two for hertz.
  const OverwrittenCells voltage{18, 6, 5, "voltage echo"};
  // Seven cells are five typed ones and two for the unit; the capacitance's six are five and one.
  const OverwrittenCells frequency{19, 5, 7, "frequency echo"};
  auto r = [](int row, int column) { return OverwrittenCells{row, column, 5, "resistance echo"}; };
  auto l = [](int row, int column) { return OverwrittenCells{row, column, 5, "inductance echo"}; };
  auto c = [](int row, int column) { return OverwrittenCells{row, column, 6, "capacitance echo"}; };
  // Keyed by the schematic's first word, the same numbers as in KnownPictures; the two tables must
  // change together.
  static const std::map<int, std::vector<OverwrittenCells>> fields = {
      {2, {r(14, 19), l(20, 19)}},    {244, {r(14, 19), c(20, 19)}},
      {486, {l(20, 19), c(14, 19)}},  {728, {r(14, 19), l(17, 24), c(20, 19)}},
      {979, {r(17, 13), l(17, 26)}},  {1257, {r(17, 13), c(17, 25)}},
      {1535, {l(17, 12), c(17, 25)}}, {1809, {r(17, 10), l(17, 18), c(17, 25)}},
  };
  const auto found = fields.find(first);
  // An unknown first word has no fields, so CheckSchematic then reports nothing.
  if (found == fields.end()) return {};
  // A copy, so the two echoes every schematic shares are not added to the static table.
  std::vector<OverwrittenCells> result = found->second;
  result.push_back(voltage);
  result.push_back(frequency);
  return result;
}

// The picture must have at least 10 rows and 27 columns, because At checks no bounds and the
// fields reach that far. Each bad cell gets its own message.
std::vector<std::string> CheckSchematic(const Picture& schematic, int first) {
  std::vector<std::string> problems;
  for (const OverwrittenCells& field : EchoFields(first)) {
    for (int k = 0; k < field.length; ++k) {
      const int row = field.row, column = field.column + k;
      // Turns screen coordinates into picture ones: the voltage echo at row 18, column 6 is
      // picture row 8, column 3.
      if (!IsBlankOnBlack(schematic.At(row - 10, column - 3))) {
        problems.push_back("schematic at word " + std::to_string(first) + ": the " + field.what +
                           " needs " + At(row, column) + " blank on black");
      }
    }
  }
  return problems;
}

std::vector<std::string> CheckHelpPage(const Picture& page, const std::string& name) {
  std::vector<std::string> problems;
  // The colour of the leftmost cell is the measure for the other 32, so any colour will do as long
  // as it is the same throughout.
  const CellWord first = page.At(24, 24);
  for (int column = 24; column <= 56; ++column) {
    const CellWord cell = page.At(24, column);
    if ((CharacterOf(cell) != 32 && CharacterOf(cell) != 0) ||
        AttributeOf(cell) != AttributeOf(first)) {
      problems.push_back(name + ": " + At(24, column) +
                         " must stay blank in one colour for the key hint");
    }
  }
  return problems;
}

// Runs in stages, since the later ones rely on the earlier: reading and sizes, then headers, then
// pictures. Within a stage it goes on after a fault, so one run lists as many as it can.
std::vector<std::string> CheckAssetDirectory(const std::filesystem::path& directory) {
  std::vector<std::string> problems;
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const char* name : {"SOLVE.BIN", "KELDRIX.BIN", "COMPLEX.BIN", "COMPLEX2.BIN", "KELDRI.BIN",
                           "KELDRIX.PSL", "ACHELP.PSL"}) {
    try {
      files[name] = ReadBytes(directory / name);
    } catch (const AssetError& error) {
      // A file that can't be read is noted and the loop goes on to the next one.
      problems.push_back(error.what());
      continue;
    }
    const std::size_t want =
        std::string(name).ends_with(".BIN") ? kImageFileBytes : kLibraryFileBytes;
    if (files[name].size() != want) {
      problems.push_back(std::string(name) + ": " + std::to_string(files[name].size()) +
                         " bytes, expected " + std::to_string(want));
    }
  }
  // The header loop below indexes the bytes without a size check, so files of the wrong length
  // must not get that far.
  if (!problems.empty()) return problems;

  for (const char* library : {"KELDRIX.PSL", "ACHELP.PSL"}) {
    const auto& bytes = files[library];
    for (int k = 0; k < kLibraryHeader; ++k) {
      const int b = bytes[k];
      // Tabs are refused too: of the control characters only carriage return and line feed pass.
      if (!(b == '\r' || b == '\n' || (b >= 32 && b <= 126))) {
        problems.push_back(std::string(library) + ": byte " + std::to_string(k) +
                           " of the table of contents is not plain ASCII");
        break;
      }
    }
  }
  const std::map<int, std::string> menuImages = {
      {2132, "SOLVE.BIN"}, {3078, "KELDRIX.BIN"}, {3772, "COMPLEX.BIN"}};
  const auto& known = KnownPictures();
  for (std::size_t i = 0; i < known.size(); ++i) {
    const KnownPicture& p = known[i];
    const auto words = LibraryWords(files[p.library]);
    // Wrapping one side in std::string makes this compare the text, not two pointers.
    const bool lastInFile = i + 1 == known.size() || known[i + 1].library != std::string(p.library);
    // The stop is the first word the picture may not use. The picture at 2132 stops at 3078 and so
    // has 946 words; the last one in a library may run to the library's end.
    const int stop = lastInFile ? kLibraryWords + 1 : known[i + 1].first;
    const std::string name = std::string(p.library) + " " + p.what;
    Picture picture;
    try {
      // Library words are numbered from 1, the vector from 0.
      picture = DecodePicture([&](int k) { return words[k - 1]; }, p.first, p.rows, p.columns, stop)
                    .picture;
    } catch (const AssetError& error) {
      problems.push_back(name + ": " + error.what());
      continue;
    }
    // Twelve rows mark a schematic here; every other known picture is a full screen.
    if (p.rows == 12) {
      for (auto& problem : CheckSchematic(picture, p.first)) problems.push_back(problem);
    } else if (std::string(p.library) == "ACHELP.PSL") {
      for (auto& problem : CheckHelpPage(picture, name)) problems.push_back(problem);
    } else {
      // Throws std::out_of_range, not AssetError, for a background with no entry in menuImages.
      const std::string& image = menuImages.at(p.first);
      const Picture raw = PictureOfImageBytes(files[image]);
      for (int k = 0; k < kScreenCellCount; ++k) {
        if (raw.cells[k] != picture.cells[k]) {
          // Only the first difference is told, as one shifted cell could make all later ones
          // differ. Cell 85 is row 2, column 6.
          problems.push_back(name + " differs from " + image + " first at " +
                             At(k / 80 + 1, k % 80 + 1));
          break;
        }
      }
    }
  }
  return problems;
}

}  // namespace keldrix
