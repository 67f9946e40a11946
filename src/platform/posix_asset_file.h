// Asset files on a POSIX file system, shared by both platforms.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace keldrix {

// Opens `name` in the current directory as Platform::OpenAsset promises,
// for reading only; a missing file is created empty with O_EXCL, which
// never follows a symbolic link, and with the mode the umask leaves of
// 0666. Opening never blocks on a FIFO, and anything that is not a
// regular file reads as nothing.
std::unique_ptr<AssetFile> OpenPosixAsset(const std::string& name);

}  // namespace keldrix
