// A private folder for one test under the system's temporary folder, and
// one that is also the working directory while it lives. Each is unique per
// process and call, so tests that run side by side never share one; the
// folder and everything in it go when the object does.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace keldrix::testing {

class TemporaryFolder {
 public:
  // The folder is named PREFIX-XXXXXX, the Xs made unique by the system.
  explicit TemporaryFolder(const std::string& prefix = "keldrix") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The path of `name` inside the folder.
  std::string Path(const std::string& name) const { return (root_ / name).string(); }

 private:
  std::filesystem::path root_;
};

// A temporary folder that is the working directory while it lives; the
// previous working directory comes back first when it ends.
class WorkingFolder : public TemporaryFolder {
 public:
  explicit WorkingFolder(const std::string& prefix = "keldrix")
      : TemporaryFolder(prefix), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(root());
  }
  ~WorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};

}  // namespace keldrix::testing
