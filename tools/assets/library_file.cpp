// Placement of coded pictures and the table of contents of a library.
#include "library_file.h"

#include <algorithm>
#include <cstdio>

#include "run_length_code.h"

namespace keldrix {
namespace {

// Packs pictures into one fixed-size library image and reads the words of such an image back.
// BuildLibrary sorts the entries by first word, codes each into a word table and notes its place;
// those notes then feed the ASCII table of contents, which must fill the header exactly because
// the words follow at a fixed offset. LibraryWords finds them by that same offset. Words that no
// picture covers stay 0.
std::string Line(const char* format, auto... values) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

// Plain ASCII, one picture a line, blank-padded to the header's size.
std::string TableOfContents(const std::string& name, const std::vector<PlacedPicture>& placed) {
  std::string text = name + " - KELDRIX picture library\r\n";
  text += "Coded pictures start at byte 3735: 5300 words, little-endian, numbered from 1.\r\n";
  text += "Word 1 is unused. A word 26 starts a run: 26, count (1-80), cell word.\r\n";
  text += "Any other word is one cell: attribute * 256 + character (code page 437).\r\n\r\n";
  text += " first   last  words budget  rows cols  picture\r\n";
  for (const PlacedPicture& p : placed) {
    std::string title = p.title.empty() ? p.source : p.title;
    for (char& c : title) {
      // The cast keeps bytes above 127 from comparing as negative where char is signed. A two-byte
      // UTF-8 character becomes two question marks.
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    }
    // The title is cut to 40 bytes, so a row with numbers inside their columns is 82 characters,
    // within the 160-byte buffer of Line.
    text += Line("%6d %6d %6d %6d %5d %4d  %s\r\n", p.first, p.first + p.wordsUsed - 1, p.wordsUsed,
                 p.budget, p.rows, p.columns, title.substr(0, 40).c_str());
  }
  text += "\r\n";
  // Must come before the resize, which would otherwise cut a long table short without a word.
  if (text.size() > kLibraryHeader) throw AssetError(name + ": table of contents too long");
  text.resize(kLibraryHeader, ' ');
  return text;
}

}  // namespace

LibraryFile BuildLibrary(const std::string& name, std::vector<LibraryEntry> entries) {
  // Each entry is measured against its successor below, so neighbours in the list must be
  // neighbours in the file.
  std::sort(entries.begin(), entries.end(),
            [](const LibraryEntry& a, const LibraryEntry& b) { return a.first < b.first; });
  std::vector<std::uint16_t> words(kLibraryWords + 1, 0);  // words[k] is word k
  LibraryFile file;
  file.name = name;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const LibraryEntry& entry = entries[i];
    const std::string who =
        name + ": " + entry.source + " (first word " + std::to_string(entry.first) + ")";
    if (entry.first < 2 || entry.first > kLibraryWords) {
      throw AssetError(who + ": a picture starts at word 2 to 5300; word 1 is unused");
    }
    const bool last = i + 1 == entries.size();
    // The limit is the first word this picture may not touch. A last picture at 5290 gets 5301 -
    // 5290 = 11 words, 5290 to 5300.
    const int limit = last ? kLibraryWords + 1 : entries[i + 1].first;
    if (limit == entry.first) {
      throw AssetError(who + ": " + entries[i + 1].source + " starts at the same word");
    }
    const std::vector<std::uint16_t> code = EncodePicture(entry.picture);
    const int budget = limit - entry.first;
    if (static_cast<int>(code.size()) > budget) {
      throw AssetError(who + " needs " + std::to_string(code.size()) + " words but only " +
                       std::to_string(budget) + " fit " +
                       (last ? std::string("before the library ends after word 5300")
                             : "before word " + std::to_string(limit) + ", where " +
                                   entries[i + 1].source + " starts"));
    }
    std::copy(code.begin(), code.end(), words.begin() + entry.first);
    file.placed.push_back({entry.first, static_cast<int>(code.size()), budget, entry.picture.rows,
                           entry.picture.columns, entry.picture.title, entry.source});
  }
  const std::string header = TableOfContents(name, file.placed);
  file.bytes.assign(header.begin(), header.end());
  // Low byte first, so 0x1741 is written as 41 17. Index 0 only pads the table and is not written.
  for (int k = 1; k <= kLibraryWords; ++k) {
    file.bytes.push_back(static_cast<std::uint8_t>(words[k] & 0xFF));
    file.bytes.push_back(static_cast<std::uint8_t>(words[k] >> 8));
  }
  return file;
}

std::array<std::uint16_t, kLibraryWords> LibraryWords(const std::vector<std::uint8_t>& bytes) {
  std::array<std::uint16_t, kLibraryWords> words{};
  for (int k = 1; k <= kLibraryWords; ++k) {
    const std::size_t low = kLibraryHeader + 2 * (k - 1);
    // A word with only its low byte present stays 0 as a whole.
    if (low + 1 < bytes.size()) {
      words[k - 1] = static_cast<std::uint16_t>(bytes[low] | bytes[low + 1] << 8);
    }
  }
  return words;
}

}  // namespace keldrix
