// MemoryAssets: picture files kept in memory, for the virtual platform.
//
// A test hands the store the bytes of each file under the name the program
// opens, and the virtual platform reads them from here instead of from the
// current directory; keldrix-replay, which gives it no store, keeps reading
// the disk. The store behaves as the disk does where the program can tell:
// a file that is not there is created empty on opening and reads as
// nothing, and every opening reads the file as it stands at that moment.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace keldrix {

class MemoryAssets {
 public:
  // Puts `bytes` in the store as the file `name`, replacing any before.
  void Put(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }
  // Takes the file out, as if it had never been there.
  void Remove(const std::string& name) { files_.erase(name); }
  bool Contains(const std::string& name) const { return files_.count(name) != 0; }
  // The bytes of the file `name`; nullptr when there is none.
  const std::string* Find(const std::string& name) const;

  // Opens `name` as Platform::OpenAsset promises: a missing file is
  // created empty. The file read is a copy: later changes to the store do
  // not reach it.
  std::unique_ptr<AssetFile> Open(const std::string& name);

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace keldrix
