// The chime through the real audio device. SDL's disk driver writes the
// device's samples to a file in real time; the file is read back and the
// two notes are measured from the samples alone: their frequencies from
// the lengths of the square wave's half-periods, their lengths from where
// the half-period changes and where the sound starts and stops.
#include "platform/sound/sound_device.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "effects/chime.h"
#include "platform/tick_clock.h"
#include "platform/virtual_platform.h"

namespace keldrix {
namespace {

struct Note {
  double hertz = 0;
  double milliseconds = 0;
};

// Lengths of the runs of equal sign in samples[begin, end).
std::vector<std::size_t> RunLengths(const std::vector<std::int16_t>& samples, std::size_t begin,
                                    std::size_t end) {
  std::vector<std::size_t> runs;
  for (std::size_t i = begin; i < end;) {
    std::size_t j = i;
    while (j < end && (samples[j] > 0) == (samples[i] > 0)) ++j;
    runs.push_back(j - i);
    i = j;
  }
  return runs;
}

// The frequency of a square wave from its half-periods: every run but the
// last, which the end of the note may have cut short.
double FrequencyOfRuns(const std::vector<std::size_t>& runs) {
  std::size_t samples = 0;
  for (std::size_t i = 0; i + 1 < runs.size(); ++i) samples += runs[i];
  return (runs.size() - 1) / 2.0 * kSoundSampleRate / samples;
}

// Splits the sounding stretch where the half-period length changes by more
// than a quarter from the first one.
std::vector<Note> MeasureNotes(const std::vector<std::int16_t>& samples,
                               std::size_t& silentInside) {
  std::size_t begin = 0, end = samples.size();
  while (begin < end && samples[begin] == 0) ++begin;
  while (end > begin && samples[end - 1] == 0) --end;
  silentInside = 0;
  for (std::size_t i = begin; i < end; ++i) silentInside += samples[i] == 0;
  const std::vector<std::size_t> runs = RunLengths(samples, begin, end);
  if (runs.size() < 4) return {};
  std::size_t split = 1;
  while (split < runs.size() &&
         4 * (runs[split] > runs[0] ? runs[split] - runs[0] : runs[0] - runs[split]) <= runs[0]) {
    ++split;
  }
  // A run cut short by the end of the first note still belongs to it.
  if (split < runs.size() && runs[split] < runs[0]) ++split;
  const std::vector<std::size_t> first(runs.begin(), runs.begin() + split);
  const std::vector<std::size_t> second(runs.begin() + split, runs.end());
  std::size_t firstSamples = 0;
  for (std::size_t run : first) firstSamples += run;
  const double msPerSample = 1000.0 / kSoundSampleRate;
  return {{FrequencyOfRuns(first), firstSamples * msPerSample},
          {FrequencyOfRuns(second), (end - begin - firstSamples) * msPerSample}};
}

TEST(SoundDevice, ChimeIsTwoNotesBackToBackOnTheDevice) {
#if !defined(KELDRIX_TEST_HAVE_SDL)
  GTEST_SKIP() << "built without SDL2: there is no audio device to test";
#else
  char directory[] = "/tmp/keldrix-sound-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  const std::string file = std::string(directory) + "/samples.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  // The chime's own tones, as the program queues them.
  VirtualPlatform platform;
  TextConsole console(platform);
  PlayChime(console);
  ASSERT_EQ(platform.Tones().size(), 2u);

  std::unique_ptr<SoundDevice> device = OpenSoundDevice();
  ASSERT_NE(device, nullptr) << "the disk audio driver did not open";
  for (const RecordedTone& tone : platform.Tones()) {
    device->Append(tone.hertz, NanosOfTicks(tone.ticks));
  }
  // The disk driver plays in real time: let the 125 ms and some silence pass.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  device.reset();

  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::remove(file.c_str());
  rmdir(directory);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
  }

  std::size_t silentInside = 0;
  const std::vector<Note> notes = MeasureNotes(samples, silentInside);
  ASSERT_EQ(notes.size(), 2u) << samples.size() << " samples, too few sounding";
  for (const Note& note : notes) {
    std::printf("measured note: %.2f Hz for %.3f ms\n", note.hertz, note.milliseconds);
  }
  EXPECT_NEAR(notes[0].hertz, 784, 2);
  EXPECT_NEAR(notes[1].hertz, 523, 2);
  EXPECT_NEAR(notes[0].milliseconds, 62.5, 0.1);
  EXPECT_NEAR(notes[1].milliseconds, 62.5, 0.1);
  EXPECT_EQ(silentInside, 0u);  // back to back: no gap between the notes
#endif
}

}  // namespace
}  // namespace keldrix
