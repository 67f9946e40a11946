// The music-string player: note frequencies, lengths from tempo and note
// length, legato against the short rest, MB, X, and strings it must skip
// through safely.
#include <gtest/gtest.h>

#include "effects/music_string.h"
#include "platform/tick_clock.h"
#include "platform/virtual_platform.h"

namespace keldrix {
namespace {

struct Played {
  int hertz;
  double ticks;
};

std::vector<Played> Play(std::string_view music, std::string_view appended = {}) {
  VirtualPlatform platform;
  TextConsole console(platform);
  console.setToneMode(ToneMode::Background);  // keep the virtual clock still
  PlayMusicString(console, music, appended);
  std::vector<Played> played;
  for (const RecordedTone& tone : platform.Tones()) played.push_back({tone.hertz, tone.ticks});
  return played;
}

std::vector<int> Frequencies(std::string_view music, std::string_view appended = {}) {
  std::vector<int> hertz;
  for (const Played& p : Play(music, appended)) hertz.push_back(p.hertz);
  return hertz;
}

TEST(MusicString, NoteFrequenciesHalveDownTheOctaves) {
  EXPECT_EQ(Frequencies("ML O6 CDEFGAB"),
            (std::vector<int>{4186, 4699, 5274, 5588, 6272, 7040, 7902}));
  EXPECT_EQ(Frequencies("ML o3 g c"), (std::vector<int>{784, 523}));
  // Halves round up: 4186 / 4 = 1046.5 and 5274 / 4 = 1318.5.
  EXPECT_EQ(Frequencies("ML O4 C E"), (std::vector<int>{1047, 1319}));
  EXPECT_EQ(Frequencies("ML O0 C A O1 B O2 D O5 F"), (std::vector<int>{65, 110, 247, 294, 2794}));
}

TEST(MusicString, LengthComesFromTempoAndNoteLength) {
  const struct {
    const char* music;
    double seconds;
  } cases[] = {
      {"ML L32 T120 C", 0.0625},
      {"ML L4 T60 C", 1.0},
      {"ML L1 T255 C", 240.0 / 255},
      {"ML L64 T32 C", 240.0 / 32 / 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.music);
    const std::vector<Played> played = Play(c.music);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NEAR(played[0].ticks, c.seconds * 1193180 / 65536, 1e-9);
  }
}

TEST(MusicString, WithoutLegatoANoteEndsInAShortRest) {
  const std::vector<Played> played = Play("L8 T120 O3 G");
  const double whole = 0.25 * 1193180 / 65536;
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].hertz, 784);
  EXPECT_NEAR(played[0].ticks, whole * 7 / 8, 1e-9);
  EXPECT_EQ(played[1].hertz, 0);
  EXPECT_NEAR(played[1].ticks, whole / 8, 1e-9);
}

TEST(MusicString, LettersInEitherCaseAndBlanksAnywhere) {
  const std::vector<Played> spaced = Play("l 32 t 120 m l o 3 g");
  const std::vector<Played> packed = Play("L32T120MLO3G");
  ASSERT_EQ(spaced.size(), 1u);
  ASSERT_EQ(packed.size(), 1u);
  EXPECT_EQ(spaced[0].hertz, 784);
  EXPECT_EQ(spaced[0].ticks, packed[0].ticks);
}

TEST(MusicString, MbSwitchesTheConsoleToBackgroundForGood) {
  VirtualPlatform platform;
  TextConsole console(platform);
  PlayMusicString(console, "ML L4 T60 MB C C");
  EXPECT_EQ(console.toneMode(), ToneMode::Background);
  EXPECT_EQ(platform.NowNanos(), 0);  // neither note held the program up
  ASSERT_EQ(platform.Tones().size(), 2u);
  EXPECT_EQ(platform.Tones()[1].mode, ToneMode::Background);
  PlayMusicString(console, "C");
  EXPECT_EQ(console.toneMode(), ToneMode::Background);
}

TEST(MusicString, XPlaysTheAppendedStringOnceWhereItStands) {
  EXPECT_EQ(Frequencies("ML O3 X C", "G"), (std::vector<int>{784, 523}));
  EXPECT_EQ(Frequencies("ML O3 C X X", "G"), (std::vector<int>{523, 784, 784}));
  // The settings carry into the appended string; an X inside it plays nothing.
  EXPECT_EQ(Frequencies("ML O3 X", "gxO4x"), (std::vector<int>{784}));
  EXPECT_EQ(Frequencies("ML O3 X"), (std::vector<int>{}));
}

TEST(MusicString, SkipsWhatItCannotRead) {
  const struct {
    const char* music;
    std::vector<int> hertz;
  } cases[] = {
      {"ML O3 Q Z9 ; # C", {523}},               // unknown commands
      {"ML O3 L T999 O9 L0 L65 O C", {523}},     // no number, or out of range
      {"ML O3 L99999999999999999999 C", {523}},  // a number too long for any integer
      {"ML O3 MZ MX MG C", {523}},               // M takes its letter, known or not
      {"ML O3 C O", {523}},
      {"ML O3 C L", {523}},
      {"ML O3 C M", {523}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.music);
    EXPECT_EQ(Frequencies(c.music), c.hertz);
  }
  // Out of range values leave the earlier setting in force.
  const std::vector<Played> played = Play("ML L32 T120 L0 T20 C");
  ASSERT_EQ(played.size(), 1u);
  EXPECT_NEAR(played[0].ticks, 0.0625 * 1193180 / 65536, 1e-9);
}

}  // namespace
}  // namespace keldrix
