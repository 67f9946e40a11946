// ScreenLibrary: run-length coded pictures in one block of 5300 words.
//
// Items: a literal cell word w (w != 26); a run 26, count, value (the low
// byte of count, 1-80, is the number of cells); 26 with a count of 0 or
// above 80 ends the drawing. A picture fills its rectangle row by row and
// is known by the index of its first word.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace keldrix {

inline constexpr int kLibraryWordCount = 5300;
inline constexpr int kLibraryHeaderBytes = 3735;
inline constexpr std::uint16_t kRunMarker = 26;

struct ScreenLibrary {
  // words[k - 1] is word k, k from 1 to 5300.
  std::array<std::uint16_t, kLibraryWordCount> words{};
  // Word k; 0 for any k outside 1-5300.
  std::uint16_t Word(long k) const { return k >= 1 && k <= kLibraryWordCount ? words[k - 1] : 0; }
};

// Reads up to `count` bytes at the file's position into `destination`;
// `result` is the number read, or -1 for a count of 0 or a read error.
// Never raises anything.
void ReadFileBlock(AssetFile& handle, void* destination, int count, int& result);

// The name LoadScreenLibrary is given for the file `fileName` ("ACHELP"
// for "ACHELP.PSL").
std::string LibraryBaseName(const std::string& fileName);

// Loads `baseName` + ".PSL": 10600 bytes from offset 3735 into words 1-5300.
// What the file does not supply stays 0; nothing is reported.
void LoadScreenLibrary(Platform& platform, const std::string& baseName, ScreenLibrary& library);

}  // namespace keldrix
