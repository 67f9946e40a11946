#include "platform/posix_asset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace keldrix {
namespace {

class PosixAssetFile final : public AssetFile {
 public:
  PosixAssetFile(int fd, bool regular) : fd_(fd), regular_(regular) {}
  ~PosixAssetFile() override { ::close(fd_); }
  PosixAssetFile(const PosixAssetFile&) = delete;
  PosixAssetFile& operator=(const PosixAssetFile&) = delete;

  bool Seek(std::int64_t offset) override {
    return regular_ && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == offset;
  }

  int Read(void* destination, int count) override {
    if (!regular_ || count < 0) return -1;
    int total = 0;
    auto* bytes = static_cast<unsigned char*>(destination);
    while (total < count) {
      const ssize_t got = ::read(fd_, bytes + total, static_cast<size_t>(count - total));
      if (got < 0) {
        if (errno == EINTR) continue;
        return total > 0 ? total : -1;
      }
      if (got == 0) break;
      total += static_cast<int>(got);
    }
    return total;
  }

 private:
  int fd_;
  bool regular_;
};

int OpenWith(const std::string& name, int access, mode_t creationMode = 0) {
  int fd;
  do {
    fd = ::open(name.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, creationMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::unique_ptr<AssetFile> OpenPosixAsset(const std::string& name) {
  // Pictures are only ever read, so they are opened for reading alone: a
  // link to some other file is never opened for writing.
  int fd = OpenWith(name, O_RDONLY);
  if (fd < 0 && errno == ENOENT) {
    // A missing picture leaves an empty file behind, as it always has.
    // O_EXCL makes the creation happen once and never through a link; the
    // mode asked for is cut down by the user's umask as for any new file.
    fd = OpenWith(name, O_RDONLY | O_CREAT | O_EXCL, 0666);
  }
  if (fd < 0) return nullptr;
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regular) {
    // Reads should wait for the disk as usual; only the open had to be
    // non-blocking, against a FIFO placed where an asset belongs.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  return std::make_unique<PosixAssetFile>(fd, regular);
}

}  // namespace keldrix
