// The run-length code of library pictures.
//
// A picture is a sequence of items that fill its rectangle row by row: a
// literal cell word (any word but 26), or a run 26, count, value. Runs stay
// inside their row, so a picture is coded for one width only. A cell whose
// word is 26 cannot be a literal and is stored as a run of one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "asset_picture.h"

namespace keldrix {

inline constexpr std::uint16_t kRunCode = 26;
inline constexpr int kLongestRun = 80;

// The shortest coding of `picture`: each stretch of equal cells inside a
// row becomes a run when that saves words (four cells or more) or when the
// cell word is 26; everything else is literal.
std::vector<std::uint16_t> EncodePicture(const Picture& picture);

struct DecodedPicture {
  Picture picture;
  int wordsUsed = 0;
};

// Reads a picture of `rows` x `columns` cells from word `first` on, word k
// given by `wordAt(k)`. Refuses (AssetError) an end item, a run that passes
// its row's end and data that reaches word `stopBefore`: what a picture that
// is drawn in full must never do.
DecodedPicture DecodePicture(const std::function<std::uint16_t(int)>& wordAt, int first, int rows,
                             int columns, int stopBefore);

}  // namespace keldrix
