// The files and guards around the soak rounds: a private working directory
// per test, the committed asset files and damaged ones, settings from the
// environment, and a real-time limit on a run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "support/temporary_folder.h"

namespace keldrix::soak {

// A private working directory for one test (the shared working folder).
class ScratchDirectory : public testing::WorkingFolder {
 public:
  ScratchDirectory() : WorkingFolder("keldrix-soak") {}
};

// The committed asset file `name`.
std::filesystem::path CommittedAsset(const std::string& name);

// The ways an asset file is spoilt; Good is the committed file itself.
enum class Damage {
  Good,
  Missing,
  Empty,
  Truncated,
  RandomBytes,
  MarkerBytes,
  MarkerWords,
  HugeRuns,
  Directory,
  DanglingLink,
  Fifo,
  Overlong,
};
inline constexpr Damage kAllDamage[] = {
    Damage::Good,        Damage::Missing,      Damage::Empty,       Damage::Truncated,
    Damage::RandomBytes, Damage::MarkerBytes,  Damage::MarkerWords, Damage::HugeRuns,
    Damage::Directory,   Damage::DanglingLink, Damage::Fifo,        Damage::Overlong,
};
const char* NameOf(Damage damage);

// Puts the asset `name` into the current directory, spoilt as asked, with
// `random` for the lengths and bytes; false when the file system refused.
bool PlaceAsset(const std::string& name, Damage damage, std::mt19937_64& random);

// A number from the environment, or `fallback` when it is unset or not a
// number.
std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback);

// Names the run under way, so that a process that dies in it (a sanitizer
// report, a crash signal) says which seed to try again before it goes.
void AnnounceRun(const std::string& what);

// Aborts the process, after printing `context`, when the guarded run takes
// longer than `seconds` of real time: a hang that never reaches the
// platform (a loop inside the program) shows up as this abort. It also
// announces `context` as the run under way.
class Watchdog {
 public:
  Watchdog(int seconds, std::string context);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  struct State;
  State* state_;
};

}  // namespace keldrix::soak
