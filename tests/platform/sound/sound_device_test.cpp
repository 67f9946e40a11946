// The chime through the real audio device, loaded at run time. SDL's disk
// driver writes the device's samples to a file in real time; the file is
// read back and the two notes are measured from the samples alone: their
// frequencies from the lengths of the square wave's half-periods, their
// lengths from where the half-period changes and where the sound starts
// and stops. Without the library, the opening answers that there is no
// device, so that the terminal rings its bell.
#include "platform/sound/sound_device.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "effects/chime.h"
#include "platform/monotonic_clock.h"
#include "platform/sound/sound_device_opening.h"
#include "platform/tick_clock.h"
#include "platform/virtual_platform.h"
#include "support/temporary_folder.h"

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

// The chime's own tones, as the program queues them.
std::vector<RecordedTone> ChimeTones() {
  VirtualPlatform platform;
  TextConsole console(platform);
  PlayChime(console);
  return platform.Tones();
}

// The disk driver chosen for this process, writing into a folder of its
// own; Samples() reads back what it wrote.
class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!BuiltWithAudioLibrary()) GTEST_SKIP() << "built without the audio library: bell only";
    void* library = dlopen(kAudioLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) GTEST_SKIP() << "the audio library is not installed";
    dlclose(library);
    directory_.emplace("keldrix-sound");
    file_ = directory_->Path("samples.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  std::vector<std::int16_t> Samples() const {
    std::ifstream in(file_, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                             static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    }
    return samples;
  }

  // The chime's two notes at their pitches and lengths, back to back.
  static void ExpectTheChime(const std::vector<std::int16_t>& samples) {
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
  }

 private:
  std::optional<testing::TemporaryFolder> directory_;
  std::string file_;
};

TEST_F(DiskAudio, ChimeIsTwoNotesBackToBackOnTheDevice) {
  std::unique_ptr<SoundDevice> device = OpenSoundDevice();
  ASSERT_NE(device, nullptr) << "the disk audio driver did not open";
  for (const RecordedTone& tone : ChimeTones()) {
    device->Append(tone.hertz, NanosOfTicks(tone.ticks));
  }
  // The disk driver plays in real time: let the 125 ms and some silence pass.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  device.reset();
  ExpectTheChime(Samples());
}

TEST_F(DiskAudio, TonesPlayedWhileTheDeviceOpensPlayAtTheirTime) {
  // The chime is played a third of a second ahead: the first tone starts
  // the opening, both are kept meanwhile and handed over with the silence
  // up to their start, which the device reaches well before then.
  constexpr std::int64_t kAheadNanos = 300'000'000;
  SoundDeviceOpening opening;
  const std::int64_t start = MonotonicNow() + kAheadNanos;
  std::int64_t at = start;
  for (const RecordedTone& tone : ChimeTones()) {
    const std::int64_t nanos = NanosOfTicks(tone.ticks);
    EXPECT_TRUE(opening.Play(tone.hertz, at, nanos, false));
    at += nanos;
  }
  // The disk driver plays in real time: let the chime and some silence pass
  // (a loaded machine may be slow to write the samples out).
  std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                std::chrono::nanoseconds(kAheadNanos) +
                                std::chrono::milliseconds(700));
  opening.Close();
  const std::vector<std::int16_t> samples = Samples();
  ExpectTheChime(samples);
  std::size_t leading = 0;
  while (leading < samples.size() && samples[leading] == 0) ++leading;
  EXPECT_GT(leading, 0u);  // the silence before the start was kept
  // The chime starts at its time: the device opened after `start` was set,
  // so the silence before it is shorter than the lead, give or take the
  // device buffer of silence that was playing when the sound was handed over.
  EXPECT_LT(leading, kAheadNanos * 1e-9 * kSoundSampleRate + kSoundBufferSamples);
}

TEST_F(DiskAudio, AToneOfTheProgramCutsTheYieldingChimeShort) {
  // The device is opened first (a tone that waits for the answer); then
  // the lost-key chime yields to the program's tone that follows 20 ms in:
  // the chime stops there, and the program's tone plays whole.
  SoundDeviceOpening opening;
  ASSERT_TRUE(opening.Play(0, MonotonicNow(), 1'000'000, true));
  const std::int64_t start = MonotonicNow();
  constexpr std::int64_t kNote = 62'500'000;
  opening.Play(784, start, kNote, false, SoundDeviceOpening::Yields);
  opening.Play(523, start + kNote, kNote, false, SoundDeviceOpening::Yields);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::int64_t cut = MonotonicNow();  // 20 ms in, later on a busy machine
  opening.Play(600, cut, 100'000'000, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  opening.Close();
  // Milliseconds of each pitch, from the half-periods' lengths (30.6
  // samples at 784 Hz, 40 at 600 Hz, 45.9 at 523 Hz). On a busy machine the
  // device may take its first samples late, and then less of the chime
  // sounds, or none of it.
  const std::vector<std::int16_t> samples = Samples();
  double at784 = 0, at600 = 0, at523 = 0;
  for (std::size_t run : RunLengths(samples, 0, samples.size())) {
    const double ms = run * 1000.0 / kSoundSampleRate;
    if (run == 30 || run == 31) at784 += ms;
    if (run == 40) at600 += ms;
    if (run == 45 || run == 46) at523 += ms;
  }
  const double cutMs = (cut - start) * 1e-6;
  std::printf("sounded: 784 Hz %.1f ms, 523 Hz %.1f ms, 600 Hz %.1f ms; cut at %.1f ms\n", at784,
              at523, at600, cutMs);
  // The device never plays ahead of time, so of the chime there sounds at
  // most what it had taken by the cut, a buffer or two of it at most more.
  const double bufferMs = 1000.0 * kSoundBufferSamples / kSoundSampleRate;
  EXPECT_LE(at784 + at523, cutMs + 2 * bufferMs);
  EXPECT_NEAR(at600, 100, 2);
}

TEST(SoundDeviceOpening, AnswersNoDeviceWhenTheLibraryCannotBeLoaded) {
  // A machine that shows a sound device but has no audio library: the
  // first tone starts the opening, which fails; a tone the bell stands in
  // for waits for that answer.
  const SoundOutputProbe deviceSeen{[](const char*) { return static_cast<const char*>(nullptr); },
                                    [](const std::string& path) { return path == "/dev/snd"; }};
  SoundDeviceOpening opening("libkeldrix-no-such-library.so.0", deviceSeen);
  opening.Play(784, MonotonicNow(), 62'500'000, false);
  EXPECT_FALSE(opening.Play(523, MonotonicNow(), 62'500'000, true));
  EXPECT_FALSE(opening.Play(523, MonotonicNow(), 62'500'000, false));
  EXPECT_EQ(OpenSoundDevice("libkeldrix-no-such-library.so.0"), nullptr);
}

TEST(SoundDeviceOpening, NothingToPlayOnIsNoDeviceAtOnce) {
  const SoundOutputProbe nothing{[](const char*) { return static_cast<const char*>(nullptr); },
                                 [](const std::string&) { return false; }};
  SoundDeviceOpening opening(kAudioLibraryFile, nothing);
  EXPECT_FALSE(opening.Play(784, MonotonicNow(), 62'500'000, false));
}

}  // namespace
}  // namespace keldrix
