// keldrix-assets: compiles the picture sources into the program's asset
// files, checks a set of asset files and shows any picture for review.
//
//   keldrix-assets build <srcdir> <outdir>   compile, report sizes, check
//   keldrix-assets check <dir>               check finished asset files
//   keldrix-assets view [--plain] <file> [first rows columns]
//       a .BIN image, a .PSL picture (without a first word: the table of
//       contents), or a .pic source
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "ansi_view.h"
#include "asset_checks.h"
#include "asset_files.h"
#include "library_file.h"
#include "picture_source.h"
#include "run_length_code.h"

namespace keldrix {
namespace {

namespace fs = std::filesystem;

// Runs the asset compiler's three commands. main passes the arguments to Run, which picks Build, a
// directory check or View by the first word and the argument count. Build writes the files the
// manifest asks for and then puts the output directory through the same CheckAssetDirectory as the
// check command; both hand the findings to this function, whose 0 or 1 becomes the exit code.
// Errors are thrown up to main, which prints them and returns 1, while an unknown command line
// gives the usage text and 2.
int Report(const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) std::cerr << "problem: " << problem << '\n';
  return problems.empty() ? 0 : 1;
}

// Files are written one by one, so an error half way leaves the earlier ones in the output
// directory.
int Build(const fs::path& sources, const fs::path& out) {
  const auto manifestBytes = ReadBytes(sources / "assets.list");
  const Manifest manifest =
      ParseManifest(std::string(manifestBytes.begin(), manifestBytes.end()), "assets.list");
  std::map<std::string, Picture> cache;
  // Reads each source once, even when an image and a library both use it. The returned reference
  // stays valid because adding to a std::map doesn't move its other elements.
  auto picture = [&](const std::string& name) -> const Picture& {
    auto found = cache.find(name);
    if (found == cache.end()) found = cache.emplace(name, ReadPictureSource(sources / name)).first;
    return found->second;
  };
  fs::create_directories(out);
  for (const ManifestImage& image : manifest.images) {
    try {
      WriteBytes(out / image.file, ImageBytes(picture(image.source)));
    } catch (const AssetError& error) {
      // Adds the output and source names, which the message from ImageBytes lacks.
      throw AssetError(image.file + " from " + image.source + ": " + error.what());
    }
    std::printf("%-12s  raw image from %s\n", image.file.c_str(), image.source.c_str());
  }
  for (const ManifestLibrary& library : manifest.libraries) {
    std::vector<LibraryEntry> entries;
    for (const ManifestPicture& entry : library.pictures) {
      entries.push_back({entry.first, picture(entry.source), entry.source});
    }
    const LibraryFile file = BuildLibrary(library.file, entries);
    WriteBytes(out / library.file, file.bytes);
    std::printf("%-12s  first  words budget  free  picture\n", library.file.c_str());
    for (const PlacedPicture& p : file.placed) {
      std::printf("%-12s  %5d  %5d  %5d %5d  %s\n", "", p.first, p.wordsUsed, p.budget,
                  p.budget - p.wordsUsed, p.source.c_str());
    }
  }
  // Reads the files back from disk and expects its own fixed list of names, so a manifest that
  // leaves one out can still be reported.
  const auto problems = CheckAssetDirectory(out);
  if (problems.empty()) std::printf("checks passed\n");
  return Report(problems);
}

// Takes its own copy of the arguments, because the flag is removed from it; --plain counts only in
// first place.
int View(std::vector<std::string> arguments) {
  bool plain = false;
  if (!arguments.empty() && arguments[0] == "--plain") {
    plain = true;
    arguments.erase(arguments.begin());
  }
  if (arguments.size() != 1 && arguments.size() != 4) {
    throw AssetError("view [--plain] <file> [first rows columns]");
  }
  const fs::path path = arguments[0];
  const std::string extension = path.extension().string();
  Picture shown;
  if (extension == ".pic") {
    shown = ReadPictureSource(path);
  } else if (extension == ".PSL" || extension == ".psl") {
    const auto bytes = ReadBytes(path);
    if (arguments.size() == 1) {
      // The smaller of the two sizes keeps a file shorter than the header from being read past its
      // end.
      std::string header(bytes.begin(),
                         bytes.begin() + std::min<std::size_t>(bytes.size(), kLibraryHeader));
      // Drops the trailing spaces. If there is nothing else, the search gives npos, and npos + 1
      // wraps to 0, which empties the string.
      header.erase(header.find_last_not_of(' ') + 1);
      std::cout << header;
      return 0;
    }
    const auto words = LibraryWords(bytes);
    const int first = std::stoi(arguments[1]);
    // The stop is the end of the library, not the next picture as in the check, so any first word
    // can be viewed, but an overrun into the next picture isn't noticed.
    const DecodedPicture decoded =
        DecodePicture([&](int k) { return words[k - 1]; }, first, std::stoi(arguments[2]),
                      std::stoi(arguments[3]), kLibraryWords + 1);
    shown = decoded.picture;
    // Goes to stderr so that redirected output holds only the picture.
    std::cerr << decoded.wordsUsed << " words from word " << first << '\n';
  } else {
    // Every other extension is taken as a raw screen image, whatever its size.
    shown = PictureOfImageBytes(ReadBytes(path));
  }
  std::cout << AnsiOfPicture(shown, plain);
  return 0;
}

int Run(const std::vector<std::string>& arguments) {
  if (arguments.size() == 3 && arguments[0] == "build") return Build(arguments[1], arguments[2]);
  if (arguments.size() == 2 && arguments[0] == "check") {
    const auto problems = CheckAssetDirectory(arguments[1]);
    if (problems.empty()) std::printf("checks passed\n");
    return Report(problems);
  }
  if (!arguments.empty() && arguments[0] == "view") {
    return View({arguments.begin() + 1, arguments.end()});
  }
  std::cerr << "usage: keldrix-assets build <srcdir> <outdir>\n"
               "       keldrix-assets check <dir>\n"
               "       keldrix-assets view [--plain] <file> [first rows columns]\n";
  return 2;
}

}  // namespace
}  // namespace keldrix

int main(int argc, char** argv) {
  try {
    // The range starts at argv + 1, so the program name is left out and the command is argument 0.
    return keldrix::Run({argv + 1, argv + argc});
  } catch (const keldrix::AssetError& error) {
    // Flushing first puts the progress lines already printed ahead of the error.
    std::fflush(stdout);
    std::cerr << "keldrix-assets: " << error.what() << '\n';
    // This handler must stand before the general one, since AssetError derives from
    // std::exception. A number that std::stoi can't read ends in the second.
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "keldrix-assets: " << error.what() << '\n';
    return 1;
  }
}
