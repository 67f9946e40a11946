// PlayChime: the two-note chime of a refused key in the menus and prompts,
// G then C of octave 3 as thirty-second notes at 120 beats a minute, legato.
// Its MB puts the tone queue in background mode, so the menu reads the next
// key while the chime sounds, and every later tone is queued the same way.
#include "effects/chime.h"

#include "effects/music_string.h"

namespace keldrix {

void PlayChime(TextConsole& console) {
  constexpr std::string_view kChimeSettings = "L32 MB T120 ML o3 X";
  constexpr std::string_view kChimeNotes = "gc";
  PlayMusicString(console, kChimeSettings, kChimeNotes);
}

}  // namespace keldrix
