// Readable picture sources: the glyphs as UTF-8 text, the colours as a
// layer of legend letters.
//
//   # comment (outside the two layers)
//   title Main menu background
//   size 25 80
//   colour b = lightblue on blue
//   colour Y = yellow on black blink
//   glyphs
//   <rows lines of glyphs; a short line ends in blanks>
//   colours
//   <rows lines of legend letters; a short line repeats its last letter>
//
// Colours are named (black, blue, green, cyan, red, magenta, brown,
// lightgrey, darkgrey, lightblue, lightgreen, lightcyan, lightred,
// lightmagenta, yellow, white) or numbered (foreground 0-15, background
// 0-7). Every glyph must exist in code page 437.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "asset_picture.h"

namespace keldrix {

// `name` is used in messages ("name:line: ...").
Picture ParsePictureSource(std::string_view text, const std::string& name);

Picture ReadPictureSource(const std::filesystem::path& path);

// The attribute of a colour phrase such as "yellow on blue blink".
std::uint8_t AttributeOfPhrase(const std::string& phrase, const std::string& where);

}  // namespace keldrix
