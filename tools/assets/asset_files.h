// Reading and writing the asset files: raw screen images, the manifest
// that says which source becomes which file, and plain byte files.
//
// The manifest (assets/src/assets.list):
//   image SOLVE.BIN main-menu.pic       a 25 x 80 picture stored raw
//   library KELDRIX.PSL                 the pictures that follow go here
//     2132 main-menu.pic                first word, source
// '#' starts a comment line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "asset_picture.h"

namespace keldrix {

inline constexpr int kImageFileBytes = 4000;

std::vector<std::uint8_t> ImageBytes(const Picture& picture);         // refuses all but 25 x 80
Picture PictureOfImageBytes(const std::vector<std::uint8_t>& bytes);  // missing bytes are 0

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

struct ManifestImage {
  std::string file, source;
};
struct ManifestPicture {
  int first = 0;
  std::string source;
};
struct ManifestLibrary {
  std::string file;
  std::vector<ManifestPicture> pictures;
};
struct Manifest {
  std::vector<ManifestImage> images;
  std::vector<ManifestLibrary> libraries;
};

Manifest ParseManifest(const std::string& text, const std::string& name);

}  // namespace keldrix
