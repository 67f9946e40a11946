// The picture files committed in assets/, read into a memory store under
// the names the program opens them by, for tests that run the whole program
// over its real pictures without touching the disk again.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/memory_assets.h"
#include "shell/start_program.h"

namespace keldrix::testing {

// `sourceDir` is the top of the source tree.
inline MemoryAssets CommittedAssets(const std::filesystem::path& sourceDir) {
  MemoryAssets assets;
  for (const char* name : kPictureFileNames) {
    std::ifstream file(sourceDir / "assets" / name, std::ios::binary);
    assets.Put(name, std::string(std::istreambuf_iterator<char>(file), {}));
  }
  return assets;
}

}  // namespace keldrix::testing
