/*
 * Chooses the folder by testing candidates with stat, keeping no state between calls.
 * FindPictureFolder returns at the first candidate that passes, and PathInFolder understands its
 * answer, "" included.
 */
#include "platform/picture_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace keldrix {
namespace {

bool HoldsAPicture(const std::string& folder, std::span<const char* const> names) {
  for (const char* name : names) {
    struct stat info {};
    const std::string path = folder + "/" + name;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
      return true;
    }
  }
  return false;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // The cases: "keldrix" gives ".", "/keldrix" gives "/", and "/usr/bin/keldrix" gives "/usr/bin",
  // from which "/usr/bin/../share/keldrix" can be tried.
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string FindPictureFolder(const PictureFolderClues& clues, std::span<const char* const> names) {
  // Returned without looking inside: a folder named here wins even when it holds none of the
  // pictures.
  if (clues.dataVariable != nullptr && *clues.dataVariable != '\0') return clues.dataVariable;
  if (HoldsAPicture(clues.currentFolder, names)) return "";
  if (!clues.executablePath.empty()) {
    const std::string binaryFolder = FolderOf(clues.executablePath);
    for (const std::string& candidate :
         {binaryFolder + "/assets", binaryFolder + "/../share/keldrix"}) {
      if (HoldsAPicture(candidate, names)) return candidate;
    }
  }
  return "";
}

std::string ExecutablePath() {
  std::array<char, 4096> buffer{};
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path silently and adds no terminator, so a result that fills the buffer
  // may be incomplete and counts as unknown.
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "";
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

}  // namespace keldrix
