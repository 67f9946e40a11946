// The checks on a finished set of asset files, against the places where
// the program draws its pictures and writes over them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "asset_picture.h"

namespace keldrix {

// One picture the program draws from a library.
struct KnownPicture {
  const char* library;
  int first;
  int rows, columns;
  const char* what;
};

// Every library picture the program draws, in word order per library.
const std::vector<KnownPicture>& KnownPictures();

// A stretch of cells the program writes over a picture: screen row, first
// screen column and the most cells the text can take.
struct OverwrittenCells {
  int row, column, length;
  const char* what;
};

// The echo fields of the schematic at `first` in KELDRIX.PSL, in screen
// coordinates (the schematic's top left cell is row 11, column 4).
std::vector<OverwrittenCells> EchoFields(int first);

// Problems found in the asset files of `directory`; empty when all is well.
// Checks: file sizes; a printable table of contents; each known picture
// decodes in full inside its budget; the three menu backgrounds in
// KELDRIX.PSL equal their image files cell for cell; every echo field of a
// schematic is blank on black; row 24, columns 24-56 of each help page is
// blank in one colour for the rotating key hint.
std::vector<std::string> CheckAssetDirectory(const std::filesystem::path& directory);

// The same checks on one schematic and one help page (for the compiler's
// report and for tests).
std::vector<std::string> CheckSchematic(const Picture& schematic, int first);
std::vector<std::string> CheckHelpPage(const Picture& page, const std::string& name);

}  // namespace keldrix
