// Where the program reads its pictures from, decided once at start.
//
// A folder of one's own pictures in the current directory still wins, so
// that pictures can be tried out without installing them; otherwise the
// program finds the pictures that came with it, wherever it is started.
#pragma once

#include <span>
#include <string>

namespace keldrix {

struct PictureFolderClues {
  const char* dataVariable = nullptr;  // KELDRIX_DATA, or nullptr when unset
  std::string currentFolder = ".";
  std::string executablePath;  // the running binary, "" when unknown
};

// The folder to read the pictures named `names` from, in this order:
// KELDRIX_DATA when set and not empty; the current folder when it holds any
// of the pictures; `assets` beside the binary (a build tree); then
// `../share/keldrix` from the binary's folder (an installed program). When
// none holds any, the current folder. The current folder is returned as
// "" (names are then opened as they stand). A picture counts as held when
// a non-empty regular file of its name is there, so the empty files a
// start without pictures used to leave behind do not count.
std::string FindPictureFolder(const PictureFolderClues& clues, std::span<const char* const> names);

// The running binary's own path (from /proc/self/exe), "" when unknown.
std::string ExecutablePath();

// `name` in `folder`, or `name` itself for the current folder ("").
std::string PathInFolder(const std::string& folder, const std::string& name);

}  // namespace keldrix
