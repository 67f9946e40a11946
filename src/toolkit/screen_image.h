// ScreenImage: a whole 80x25 screen stored raw, and its loading.
#pragma once

#include <array>
#include <string>

#include "platform/platform.h"
#include "platform/screen_state.h"

namespace keldrix {

// Elements 0-1999 are the cells in row-major order; element 2000 is not
// part of the picture. All 0 until loaded.
struct ScreenImage {
  std::array<CellWord, kScreenCellCount + 1> cells{};
};

// Reads the first 4000 bytes of `fileName` into elements 0-1999 (little-
// endian words). What the file does not supply stays 0; nothing is
// reported.
void LoadScreenImage(Platform& platform, const std::string& fileName, ScreenImage& image);

}  // namespace keldrix
