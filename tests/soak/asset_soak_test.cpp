// The whole program on damaged picture files.
//
// The seven asset files are each made good, missing, empty, cut short,
// random, a block of run markers, a chain of runs with huge counts, a
// directory, a dangling link, a FIFO or far too long, and a tour of every
// screen is typed: both menus' help pages, a circuit of each kind (one
// repeated, one faulting), both conversions with Repeat, every navigation
// choice, and the main menu's way out. Pictures only paint the screen, so
// whatever the files hold, the tour must take every key and end at the exit.
#include <gtest/gtest.h>

#include <iterator>

#include "key_stream.h"
#include "shell/start_program.h"
#include "soak_files.h"
#include "soak_harness.h"

namespace keldrix::soak {
namespace {

// Typed values of each circuit kind, menu key 1 to 8, up to the input
// values screen's key.
std::string CircuitValues(int kind) {
  const std::string r = "1k<Enter>", l = "10m<Enter>", c = "1u<Enter>", vf = "120<Enter>60<Enter>";
  switch ((kind - 1) % 4) {
    case 0:
      return r + l + vf + " ";
    case 1:
      return r + c + vf + " ";
    case 2:
      return l + c + vf + " ";
    default:
      return r + l + c + vf + " ";
  }
}

// Every screen of the program once, ending at the main menu's way out.
std::string Tour() {
  std::string tour = "<F1>x";  // main menu help
  tour += "1<F1>5";            // circuit menu help; its key is swallowed
  for (int kind = 1; kind <= 8; ++kind) {
    tour += std::to_string(kind);
    tour += CircuitValues(kind);
    if (kind == 1) tour += 'r' + CircuitValues(kind);  // Repeat
    tour += "L";                                       // Last menu: the circuit menu
  }
  tour += "21k<Enter>0<Enter>10<Enter>60<Enter> L";      // a capacitance of 0 faults
  tour += "9";                                           // back to the main menu
  tour += "2<F1>x";                                      // complex menu and its help
  tour += "1470<Enter>470<Enter>R1<Enter>-1<Enter>L";    // rectangular to polar, Repeat
  tour += "2100<Enter>30<Enter>R1000<Enter>90<Enter>M";  // polar to rectangular, Main menu
  tour += "11" + CircuitValues(1) + "M";                 // a circuit, then Main menu
  tour += "23";                                          // the complex menu's way back
  tour += "4<Up>;";                                      // refused keys, then F1's twin
  tour += "x3";                                          // out
  return tour;
}

long KeysIn(const std::string& script) {
  long keys = 0;
  for (const ScriptEvent& event : ParseReplayScript(script).events) {
    keys += event.kind == ScriptEvent::Kind::Key;
  }
  return keys;
}

// Runs the tour on the files as placed; "" when it went as it should.
std::string TourFailures(const std::string& placed) {
  const std::string tour = Tour();
  const RunReport report = RunScript(tour, {});
  std::string message;
  for (const std::string& failure : FailuresOf(report)) message += "  " + failure + "\n";
  if (report.end != RunEnd::ProgramExit) {
    message += std::string("  the tour ended by ") + soak::NameOf(report.end) + " after " +
               std::to_string(report.keysTaken) + " keys\n";
  } else if (report.keysTaken != KeysIn(tour)) {
    message += "  the tour exited after " + std::to_string(report.keysTaken) + " of " +
               std::to_string(KeysIn(tour)) + " keys\n";
  }
  return message.empty() ? "" : placed + ":\n" + message;
}

// Every kind of damage to all seven files at once, so each kind meets each
// loader in every run of the suite.
TEST(AssetSoak, TheTourEndsAtTheExitWhateverAllSevenFilesHold) {
  for (Damage damage : kAllDamage) {
    const Watchdog watchdog(120, std::string("asset damage ") + NameOf(damage));
    ScratchDirectory directory;
    std::mt19937_64 random(static_cast<std::uint64_t>(damage) + 1);
    for (const char* name : kPictureFileNames)
      ASSERT_TRUE(PlaceAsset(name, damage, random)) << name;
    EXPECT_EQ(TourFailures(std::string("every file ") + NameOf(damage)), "");
  }
}

// Spoils each of the seven files its own way; returns what it did.
std::string PlaceRandomDamage(std::mt19937_64& random) {
  std::string placed;
  for (const char* name : kPictureFileNames) {
    const Damage damage = kAllDamage[random() % std::size(kAllDamage)];
    EXPECT_TRUE(PlaceAsset(name, damage, random)) << name;
    placed += std::string(", ") + name + " " + NameOf(damage);
  }
  return placed;
}

// Random mixes. KELDRIX_SOAK_ASSET_ROUNDS asks for more rounds,
// KELDRIX_SOAK_SEED for another first seed.
TEST(AssetSoak, TheTourEndsAtTheExitWithEachFileDamagedItsOwnWay) {
  const std::uint64_t firstSeed = EnvironmentNumber("KELDRIX_SOAK_SEED", 7001);
  const std::uint64_t rounds = EnvironmentNumber("KELDRIX_SOAK_ASSET_ROUNDS", 24);
  for (std::uint64_t round = 0; round < rounds; ++round) {
    const std::uint64_t seed = firstSeed + round;
    const Watchdog watchdog(120, "asset seed " + std::to_string(seed));
    ScratchDirectory directory;
    std::mt19937_64 random(seed);
    const std::string placed = "seed " + std::to_string(seed) + PlaceRandomDamage(random);
    EXPECT_EQ(TourFailures(placed), "");
  }
}

// Random keys instead of the tour, on random mixes of damage.
TEST(AssetSoak, RandomKeysOnDamagedFilesEndOnlyThroughAnExit) {
  const std::uint64_t firstSeed = EnvironmentNumber("KELDRIX_SOAK_SEED", 9001);
  const std::uint64_t rounds = EnvironmentNumber("KELDRIX_SOAK_ASSET_ROUNDS", 24);
  for (std::uint64_t round = 0; round < rounds; ++round) {
    const std::uint64_t seed = firstSeed + round;
    const Watchdog watchdog(120, "asset key seed " + std::to_string(seed));
    ScratchDirectory directory;
    std::mt19937_64 random(seed);
    const std::string placed = PlaceRandomDamage(random);
    RunOptions options;
    options.start = RandomStartTime(random);
    KeyStream stream(seed, 1500);
    const RunReport report =
        RunProgram([&stream](const ScreenState* screen) { return stream.Next(screen); }, options);
    std::string message;
    for (const std::string& failure : FailuresOf(report)) message += "  " + failure + "\n";
    EXPECT_EQ(message, "") << "seed " << seed << placed << "; script:\n" << report.script;
  }
}

}  // namespace
}  // namespace keldrix::soak
