// Encoding and strict decoding of run-length coded pictures.
#include "run_length_code.h"

#include <string>

namespace keldrix {

// Converts pictures to and from a word stream of literals and runs. The encoder scans each row for
// stretches of equal cells; the decoder fetches words one at a time through a callback and refuses
// data that would not fill the rectangle exactly. Both restart at column 1 on each row, so no run
// crosses a row's end.
std::vector<std::uint16_t> EncodePicture(const Picture& picture) {
  // With rows this narrow no stretch can exceed the longest run, so runs never need splitting.
  if (picture.columns < 1 || picture.columns > kLongestRun) {
    throw AssetError("a library picture is 1 to 80 cells wide, not " +
                     std::to_string(picture.columns));
  }
  std::vector<std::uint16_t> words;
  for (int row = 1; row <= picture.rows; ++row) {
    int column = 1;
    while (column <= picture.columns) {
      const CellWord cell = picture.At(row, column);
      int length = 1;
      while (column + length <= picture.columns && picture.At(row, column + length) == cell) {
        ++length;
      }
      // A run costs three words: four equal cells save one, three would save nothing. A literal 26
      // would be read back as the start of a run.
      if (length >= 4 || cell == kRunCode) {
        words.insert(words.end(), {kRunCode, static_cast<std::uint16_t>(length), cell});
      } else {
        words.insert(words.end(), static_cast<std::size_t>(length), cell);
      }
      column += length;
    }
  }
  return words;
}

DecodedPicture DecodePicture(const std::function<std::uint16_t(int)>& wordAt, int first, int rows,
                             int columns, int stopBefore) {
  DecodedPicture result;
  result.picture = BlankPicture(rows, columns, 0);
  int k = first;
  // Every word goes through here, so the limit also holds in the middle of a run.
  auto take = [&](const char* what) {
    if (k >= stopBefore) {
      throw AssetError("the picture at word " + std::to_string(first) + " runs into word " +
                       std::to_string(stopBefore) + " while reading " + what);
    }
    return wordAt(k++);
  };
  for (int row = 1; row <= rows; ++row) {
    int column = 1;
    while (column <= columns) {
      const std::uint16_t word = take("a cell");
      if (word != kRunCode) {
        result.picture.At(row, column++) = word;
        continue;
      }
      // Only the low byte counts: 0x0105 means 5.
      const int count = take("a run's count") & 0xFF;
      const std::uint16_t value = take("a run's value");
      const std::string where = "row " + std::to_string(row) + ", column " +
                                std::to_string(column) + " of the picture at word " +
                                std::to_string(first);
      if (count == 0 || count > kLongestRun) {
        throw AssetError("an end item stops the drawing at " + where);
      }
      // At column 78 of 80 a run of 3 ends on column 80 and fits; a run of 4 is refused before any
      // cell is written.
      if (column + count - 1 > columns) {
        throw AssetError("a run of " + std::to_string(count) + " passes the row's end at " + where);
      }
      for (int n = 0; n < count; ++n) result.picture.At(row, column++) = value;
    }
  }
  result.wordsUsed = k - first;
  return result;
}

}  // namespace keldrix
