// Raw screen images, the manifest and file access for the asset compiler.
#include "asset_files.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace keldrix {

// Converts pictures to and from raw screen bytes, reads and writes whole files, and parses the
// manifest. A raw image holds the cells row by row, each as its character byte and then its
// attribute byte. ImageBytes writes that order and PictureOfImageBytes reads it back, so the two
// must change together. Refusals are thrown as AssetError with a text meant for the user.
std::vector<std::uint8_t> ImageBytes(const Picture& picture) {
  if (picture.rows != kScreenRowCount || picture.columns != kScreenColumnCount) {
    throw AssetError("a screen image is 25 x 80 cells, not " + std::to_string(picture.rows) +
                     " x " + std::to_string(picture.columns));
  }
  std::vector<std::uint8_t> bytes;
  for (CellWord cell : picture.cells) {
    bytes.push_back(CharacterOf(cell));
    bytes.push_back(AttributeOf(cell));
  }
  return bytes;
}

// Bytes beyond the last cell are ignored, and with an odd count the last cell read gets attribute
// 0.
Picture PictureOfImageBytes(const std::vector<std::uint8_t>& bytes) {
  Picture picture = BlankPicture(kScreenRowCount, kScreenColumnCount, 0);
  for (int k = 0; k < kScreenCellCount; ++k) {
    const std::size_t at = 2 * static_cast<std::size_t>(k);
    const std::uint8_t character = at < bytes.size() ? bytes[at] : 0;
    const std::uint8_t attribute = at + 1 < bytes.size() ? bytes[at + 1] : 0;
    picture.cells[k] = MakeCellWord(character, attribute);
  }
  return picture;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(path.string() + ": cannot be read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw AssetError(path.string() + ": cannot be written");
}

// Picture lines belong to the library line most recently read, so the order of lines matters.
Manifest ParseManifest(const std::string& text, const std::string& name) {
  Manifest manifest;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::istringstream words(line);
    std::string first, second, third, extra;
    // Words that are missing leave their strings empty, so the tests below count words by
    // emptiness; the fourth is read only to refuse it.
    words >> first >> second >> third >> extra;
    // Blank lines are skipped as well, but they still count in the line number of messages.
    if (first.empty() || first[0] == '#') continue;
    const std::string where = name + ":" + std::to_string(number) + ": ";
    if (!extra.empty()) throw AssetError(where + "too many words");
    if (first == "image" && !third.empty()) {
      manifest.images.push_back({second, third});
    } else if (first == "library" && !second.empty() && third.empty()) {
      manifest.libraries.push_back({second, {}});
    } else if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0])) &&
               !second.empty() && third.empty()) {
      if (manifest.libraries.empty()) throw AssetError(where + "a picture outside a library");
      manifest.libraries.back().pictures.push_back({std::stoi(first), second});
    } else {
      throw AssetError(where + "expected 'image FILE SOURCE', 'library FILE' or 'WORD SOURCE'");
    }
  }
  return manifest;
}

}  // namespace keldrix
