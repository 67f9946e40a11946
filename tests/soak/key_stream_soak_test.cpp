// Random key streams through the whole program, on the committed pictures.
//
// Each round is one run from start-up with its own seed, start time and
// display kind, typing a hundred to a few thousand random keys. A run that
// exits early simply ends; the next round starts afresh. The rounds are
// bounded for CI and dealt out to four shards, which CTest runs side by
// side; KELDRIX_SOAK_ROUNDS asks for more, KELDRIX_SOAK_KEYS for longer runs
// (at most that many keys each) and KELDRIX_SOAK_SEED for another first seed (round r uses seed +
// r, so one failing round is typed again with KELDRIX_SOAK_SEED=<its seed> KELDRIX_SOAK_ROUNDS=1).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>

#include "key_stream.h"
#include "soak_files.h"
#include "soak_harness.h"
#include "support/committed_assets.h"

namespace keldrix::soak {
namespace {

constexpr std::uint64_t kDefaultSeed = 20260105;
constexpr std::uint64_t kDefaultRounds = 400;
constexpr int kShards = 4;

bool RowHolds(const ScreenState& screen, int row, const std::string& text) {
  std::string line;
  for (int column = 1; column <= kScreenColumnCount; ++column) {
    line +=
        static_cast<char>(CharacterOf(screen.cells[(row - 1) * kScreenColumnCount + column - 1]));
  }
  return line.find(text) != std::string::npos;
}

// The screens a run asked for keys on, so the soak shows it got past the
// menus and into every kind of screen.
std::vector<std::string> ScreensOf(const ScreenState& screen) {
  struct Sign {
    const char* name;
    int row;
    const char* text;
  };
  static const Sign kSigns[] = {
      {"main menu", 10, "[3] Return to System"},
      {"circuit menu", 5, "AC CIRCUITS TO SOLVE"},
      {"complex menu", 7, "COMPLEX NUMBERS"},
      {"help page", 24, "Press any key"},
      {"data entry", 13, "[ Data Entry ]"},
      {"rectangular to polar", 5, "Rectangular --> Polar"},
      {"polar to rectangular", 5, "Polar --> Rectangular"},
      {"navigation bar", 25, "[R]epeat"},
  };
  std::vector<std::string> seen;
  for (const Sign& sign : kSigns) {
    if (RowHolds(screen, sign.row, sign.text)) seen.push_back(sign.name);
  }
  return seen;
}

std::string Tail(const std::string& text, std::size_t length) {
  return text.size() <= length ? text : "..." + text.substr(text.size() - length);
}

class KeyStreamSoak : public ::testing::TestWithParam<int> {};

TEST_P(KeyStreamSoak, RandomKeysNeverCrashHangOrLeaveButThroughAnExit) {
  const int shard = GetParam();
  const std::uint64_t firstSeed = EnvironmentNumber("KELDRIX_SOAK_SEED", kDefaultSeed);
  const std::uint64_t rounds = EnvironmentNumber("KELDRIX_SOAK_ROUNDS", kDefaultRounds);
  const long mostKeys = static_cast<long>(EnvironmentNumber("KELDRIX_SOAK_KEYS", 3000));
  MemoryAssets assets = testing::CommittedAssets(KELDRIX_SOURCE_DIR);

  std::map<std::string, long> screensSeen;
  std::map<std::string, long> ends;
  long keys = 0;
  long longestIdle = 0;
  double virtualHours = 0;
  const auto began = std::chrono::steady_clock::now();
  for (std::uint64_t round = shard; round < rounds; round += kShards) {
    const std::uint64_t seed = firstSeed + round;
    std::mt19937_64 random(seed ^ 0x9E3779B97F4A7C15ull);
    RunOptions options;
    options.assets = &assets;
    options.start = RandomStartTime(random);
    options.monochrome = std::uniform_int_distribution<int>(0, 4)(random) == 0;
    const long budget =
        std::uniform_int_distribution<long>(std::min(100L, mostKeys), mostKeys)(random);

    KeyStream stream(seed, budget);
    const PieceSource source = [&](const ScreenState* screen) {
      if (screen != nullptr) {
        for (const std::string& name : ScreensOf(*screen)) ++screensSeen[name];
      }
      return stream.Next(screen);
    };
    const Watchdog watchdog(
        120, "seed " + std::to_string(seed) +
                 " (again alone: KELDRIX_SOAK_SEED=" + std::to_string(seed) +
                 " KELDRIX_SOAK_ROUNDS=1 KELDRIX_SOAK_KEYS=" + std::to_string(mostKeys) + ")");
    const RunReport report = RunProgram(source, options);

    ++ends[NameOf(report.end)];
    keys += report.keysTaken;
    longestIdle = std::max(longestIdle, report.longestIdle);
    virtualHours += static_cast<double>(report.endNanos) / 3.6e12;
    const std::vector<std::string> failures = FailuresOf(report);
    if (!failures.empty()) {
      std::string message;
      for (const std::string& failure : failures) message += "  " + failure + "\n";
      char when[64];
      std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d%s", options.start.year,
                    options.start.month, options.start.day, options.start.hour,
                    options.start.minute, options.start.second,
                    options.monochrome ? " --mono" : "");
      ADD_FAILURE() << "seed " << seed << " (start " << when << "), run ended by "
                    << NameOf(report.end) << " after " << report.keysTaken << " keys:\n"
                    << message << "again alone: KELDRIX_SOAK_SEED=" << seed
                    << " KELDRIX_SOAK_ROUNDS=1 KELDRIX_SOAK_KEYS=" << mostKeys
                    << " --gtest_filter='*KeyStreamSoak*/0'\nscript tail:\n"
                    << Tail(report.script, 3000);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  std::cout << "[ soak ] shard " << shard << " of seeds " << firstSeed << ".."
            << firstSeed + rounds - 1 << ": " << keys << " keys, " << virtualHours
            << " virtual hours, " << seconds << " s real; at most " << longestIdle
            << " calls in a row without time or a key;";
  for (const auto& [name, count] : ends) std::cout << " " << name << " " << count << ";";
  std::cout << "\n[ soak ] keys asked for on:";
  for (const auto& [name, count] : screensSeen) std::cout << " " << name << " " << count << ";";
  std::cout << "\n";

  // A generator that never got past the menus would prove nothing; with
  // enough rounds every screen is reached in every shard.
  if (rounds >= kDefaultRounds) {
    for (const char* name : {"main menu", "circuit menu", "complex menu", "help page", "data entry",
                             "rectangular to polar", "polar to rectangular", "navigation bar"}) {
      EXPECT_GT(screensSeen[name], 0) << "no key was ever asked for on the " << name;
    }
    EXPECT_GT(ends["program exit"], 0) << "no run ever left through an exit choice";
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, KeyStreamSoak, ::testing::Range(0, kShards));

}  // namespace
}  // namespace keldrix::soak
