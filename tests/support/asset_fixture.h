// Small file-system fixtures for the asset loading tests: a private
// directory to put odd files in, and a way to run a check as a user without
// special rights (file permissions mean nothing to root).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "support/temporary_folder.h"

namespace keldrix::testing {

// A private folder of odd asset files.
class TempAssetDir : public TemporaryFolder {
 public:
  TempAssetDir() : TemporaryFolder("keldrix-assets") {
    // Other users may enter, so that an unprivileged child can open files here.
    std::filesystem::permissions(root(), std::filesystem::perms(0755));
  }

  void Write(const std::string& name, const std::string& bytes, int mode = 0644) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    std::filesystem::permissions(Path(name), std::filesystem::perms(mode));
  }
  void MakeDirectory(const std::string& name) const {
    std::filesystem::create_directory(Path(name));
  }
  void MakeDanglingLink(const std::string& name, const std::string& target) const {
    std::filesystem::create_symlink(Path(target), Path(name));
  }
  void MakeFifo(const std::string& name) const {
    if (::mkfifo(Path(name).c_str(), 0644) != 0) std::abort();
  }
};

// `count` bytes that look like nothing in particular (fixed seed).
inline std::string RandomBytes(std::size_t count, unsigned seed = 437) {
  std::mt19937 generator(seed);
  std::string bytes(count, '\0');
  for (char& b : bytes) b = static_cast<char>(generator() & 0xFF);
  return bytes;
}

enum class ChildResult { Passed, Failed, CannotDropRights };

// Runs `check` in a child process; as root the child first becomes the
// user "nobody" so that permission bits apply to it.
inline ChildResult RunWithoutPrivileges(const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child < 0) return ChildResult::CannotDropRights;
  if (child == 0) {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(77);
    }
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return ChildResult::Failed;
  }
  if (!WIFEXITED(status)) return ChildResult::Failed;
  if (WEXITSTATUS(status) == 77) return ChildResult::CannotDropRights;
  return WEXITSTATUS(status) == 0 ? ChildResult::Passed : ChildResult::Failed;
}

}  // namespace keldrix::testing
