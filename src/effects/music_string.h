// A player for the small music-string language of the chime.
// Commands: L n, T n, O n, notes A-G, ML, MB, X (a further string).
// Blanks are ignored, letters in either case; unknown commands are skipped.
#pragma once

#include <string_view>

#include "toolkit/text_console.h"

namespace keldrix {

// Plays `music`; an X command plays `appended` at that point.
void PlayMusicString(TextConsole& console, std::string_view music, std::string_view appended = {});

}  // namespace keldrix
