// Loading a screen library, and the block read it uses.
//
// A library file starts with 3735 bytes the program skips; the next 10600
// bytes are words 1-5300, low byte first. Words the file does not supply
// stay 0 and draw as black blanks.
#include "toolkit/screen_library.h"

#include <memory>

namespace keldrix {

void ReadFileBlock(AssetFile& handle, void* destination, int count, int& result) {
  if (count == 0) {
    result = -1;
    return;
  }
  result = handle.Read(destination, count);
}

std::string LibraryBaseName(const std::string& fileName) {
  return fileName.substr(0, fileName.rfind(".PSL"));
}

void LoadScreenLibrary(Platform& platform, const std::string& baseName, ScreenLibrary& library) {
  library.words.fill(0);
  const std::unique_ptr<AssetFile> file = platform.OpenAsset(baseName + ".PSL");
  if (!file) return;
  // A file that cannot be positioned would hand over its skipped bytes as
  // pictures; it supplies nothing instead.
  if (!file->Seek(kLibraryHeaderBytes)) return;
  std::array<std::uint8_t, kLibraryWordCount * 2> bytes{};
  int result = 0;
  ReadFileBlock(*file, bytes.data(), static_cast<int>(bytes.size()), result);
  for (int k = 0; k < kLibraryWordCount; ++k) {
    library.words[k] = static_cast<std::uint16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8);
  }
}

}  // namespace keldrix
