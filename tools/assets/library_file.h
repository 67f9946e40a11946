// Screen library files: a 3735-byte table of contents the program skips,
// then 5300 little-endian words holding run-length coded pictures, each at
// the first word its callers know it by.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "asset_picture.h"

namespace keldrix {

inline constexpr int kLibraryWords = 5300;
inline constexpr int kLibraryHeader = 3735;
inline constexpr int kLibraryFileBytes = kLibraryHeader + 2 * kLibraryWords;

struct LibraryEntry {
  int first = 0;  // index of the picture's first word (2 and up)
  Picture picture;
  std::string source;  // where the picture came from, for messages
};

struct PlacedPicture {
  int first = 0;
  int wordsUsed = 0;
  int budget = 0;  // words from `first` up to the next picture (or past word 5300)
  int rows = 0, columns = 0;
  std::string title, source;
};

struct LibraryFile {
  std::string name;
  std::vector<std::uint8_t> bytes;  // kLibraryFileBytes
  std::vector<PlacedPicture> placed;
};

// Codes and places every entry. Refuses (AssetError, naming the picture and
// the words) a first word below 2, two pictures at one word, and a picture
// that does not end before the next one's first word or after word 5300.
LibraryFile BuildLibrary(const std::string& name, std::vector<LibraryEntry> entries);

// Words 1-5300 of a library file's bytes (missing bytes read as 0).
std::array<std::uint16_t, kLibraryWords> LibraryWords(const std::vector<std::uint8_t>& bytes);

}  // namespace keldrix
