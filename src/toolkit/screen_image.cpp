// Loading a raw screen image: 4000 bytes, two per cell, character first.
#include "toolkit/screen_image.h"

#include <array>
#include <cstdint>
#include <memory>

namespace keldrix {

void LoadScreenImage(Platform& platform, const std::string& fileName, ScreenImage& image) {
  image.cells.fill(0);
  const std::unique_ptr<AssetFile> file = platform.OpenAsset(fileName);
  if (!file) return;
  // Bytes the file does not have stay 0, so a short or unreadable file
  // leaves black cells (character 0 on black).
  std::array<std::uint8_t, kScreenCellCount * 2> bytes{};
  file->Read(bytes.data(), static_cast<int>(bytes.size()));
  for (int k = 0; k < kScreenCellCount; ++k) {
    image.cells[k] = MakeCellWord(bytes[2 * k], bytes[2 * k + 1]);
  }
}

}  // namespace keldrix
