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

int OpenWith(const std::string& name, int access) {
  int fd;
  do {
    fd = ::open(name.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::unique_ptr<AssetFile> OpenPosixAsset(const std::string& name) {
  int fd = OpenWith(name, O_RDWR);
  if (fd < 0 && errno == ENOENT) {
    fd = OpenWith(name, O_RDWR | O_CREAT | O_EXCL);
    if (fd >= 0) ::fchmod(fd, 0644);
  }
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == EISDIR ||
                 errno == ETXTBSY)) {
    fd = OpenWith(name, O_WRONLY);
    if (fd < 0) fd = OpenWith(name, O_RDONLY);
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
