// The music-string player. A string is read left to right as commands; a
// command it does not know, or a number it cannot read, is skipped and the
// reading goes on with the next character, so no string can make it loop
// or read past its end. Note lengths, tempo, octave and legato hold for the
// rest of the string (and of an X string played from it); MB changes the
// console's tone mode for good.
#include "effects/music_string.h"

#include <cctype>
#include <optional>

#include "platform/tick_clock.h"
#include "toolkit/tone.h"

namespace keldrix {
namespace {

// Octave 6, C to B; lower octaves halve these, rounding halves up.
constexpr int kOctaveSixHertz[12] = {4186, 4435, 4699, 4978, 5274, 5588,
                                     5920, 6272, 6645, 7040, 7459, 7902};
// Semitone of each note letter A to G within its octave (C is 0).
constexpr int kSemitoneOfLetter[7] = {9, 11, 0, 2, 4, 5, 7};

constexpr int kMaximumNumber = 1'000'000;  // digits beyond this are read but not added

struct MusicState {
  int length = 4;   // a quarter note by default
  int tempo = 120;  // quarter notes per minute
  int octave = 4;
  bool legato = false;
};

int NoteHertz(int octave, int semitone) {
  const int halvings = 6 - octave;
  const int hertz = kOctaveSixHertz[semitone];
  if (halvings == 0) return hertz;
  return (hertz + (1 << (halvings - 1))) >> halvings;
}

class MusicPlayer {
 public:
  MusicPlayer(TextConsole& console, std::string_view appended)
      : console_(console), appended_(appended) {}

  void Play(std::string_view music, bool mayAppend) {
    std::size_t at = 0;
    while (at < music.size()) {
      const char command = Upper(music[at++]);
      if (command >= 'A' && command <= 'G') {
        PlayNote(kSemitoneOfLetter[command - 'A']);
      } else if (command == 'L') {
        if (const auto n = ReadNumber(music, at); n && *n >= 1 && *n <= 64) state_.length = *n;
      } else if (command == 'T') {
        if (const auto n = ReadNumber(music, at); n && *n >= 32 && *n <= 255) state_.tempo = *n;
      } else if (command == 'O') {
        if (const auto n = ReadNumber(music, at); n && *n >= 0 && *n <= 6) state_.octave = *n;
      } else if (command == 'M') {
        ReadMode(music, at);
      } else if (command == 'X' && mayAppend) {
        Play(appended_, false);  // an X inside the appended string plays nothing
      }
      // Blanks and anything else: skipped.
    }
  }

 private:
  static char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }

  static void SkipBlanks(std::string_view music, std::size_t& at) {
    while (at < music.size() && music[at] == ' ') ++at;
  }

  // The number after a command; nothing when no digit follows.
  static std::optional<int> ReadNumber(std::string_view music, std::size_t& at) {
    SkipBlanks(music, at);
    if (at >= music.size() || !std::isdigit(static_cast<unsigned char>(music[at]))) return {};
    int value = 0;
    while (at < music.size() && std::isdigit(static_cast<unsigned char>(music[at]))) {
      if (value < kMaximumNumber) value = value * 10 + (music[at] - '0');
      ++at;
    }
    return value;
  }

  // M takes the letter after it: L legato, B background; others are ignored.
  void ReadMode(std::string_view music, std::size_t& at) {
    SkipBlanks(music, at);
    if (at >= music.size()) return;
    const char mode = Upper(music[at]);
    if (mode < 'A' || mode > 'Z') return;
    ++at;
    if (mode == 'L') state_.legato = true;
    if (mode == 'B') console_.setToneMode(ToneMode::Background);
  }

  // A whole note lasts 240 / tempo seconds; a note of length n one n-th of
  // that. Without legato the note sounds for 7/8 of it, then a short rest.
  void PlayNote(int semitone) {
    const double seconds = 240.0 / state_.tempo / state_.length;
    const double ticks = seconds * kTicksPerSecond;
    const int hertz = NoteHertz(state_.octave, semitone);
    if (state_.legato) {
      PlayTone(console_, hertz, ticks);
    } else {
      PlayTone(console_, hertz, ticks * 7 / 8);
      PlayTone(console_, 0, ticks / 8);
    }
  }

  TextConsole& console_;
  std::string_view appended_;
  MusicState state_;
};

}  // namespace

void PlayMusicString(TextConsole& console, std::string_view music, std::string_view appended) {
  MusicPlayer(console, appended).Play(music, true);
}

}  // namespace keldrix
