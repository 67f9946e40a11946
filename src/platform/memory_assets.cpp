/*
 * Serves named byte strings as asset files. Each opening copies the bytes into a reader with its
 * own position, so readers of one name advance independently.
 */
#include "platform/memory_assets.h"

#include <algorithm>
#include <cstring>

namespace keldrix {
namespace {

class MemoryAssetFile final : public AssetFile {
 public:
  explicit MemoryAssetFile(std::string bytes) : bytes_(std::move(bytes)) {}

  // As on disk, a position past the end is allowed and reads nothing.
  bool Seek(std::int64_t offset) override {
    if (offset < 0) return false;
    position_ = offset;
    return true;
  }
  int Read(void* destination, int count) override {
    const auto size = static_cast<std::int64_t>(bytes_.size());
    // A position past the end must stop here: with size 4 and position 10, the amount below would
    // be -6, a huge size to memcpy.
    if (count <= 0 || position_ >= size) return 0;
    const auto taken = static_cast<int>(std::min<std::int64_t>(count, size - position_));
    std::memcpy(destination, bytes_.data() + position_, static_cast<std::size_t>(taken));
    position_ += taken;
    return taken;
  }

 private:
  std::string bytes_;
  std::int64_t position_ = 0;
};

}  // namespace

const std::string* MemoryAssets::Find(const std::string& name) const {
  const auto found = files_.find(name);
  return found == files_.end() ? nullptr : &found->second;
}

std::unique_ptr<AssetFile> MemoryAssets::Open(const std::string& name) {
  // Indexing inserts an empty string under an unknown name, so Contains is true after opening.
  return std::make_unique<MemoryAssetFile>(files_[name]);
}

}  // namespace keldrix
