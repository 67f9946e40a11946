// The soak harness: whole runs of the program on the virtual platform, fed
// from a generator of keys and watched at every call into the platform.
//
// A run starts from StartProgram in the current directory. Keys are made on
// demand, one at a time, whenever the program asks for a key and the
// script has nothing left, so the generator can look at the screen first
// (to make the two ways out rarer). Everything typed is also kept as
// keldrix-replay script text, so a failing run can be typed again by hand.
//
// What a run watches for, besides sanitizer reports:
// - the cursor between rows 1 and 26 and columns 1 and 80 whenever the
//   screen is shown;
// - a program that keeps calling the platform while virtual time stands
//   still and no key is taken (a spin), or that runs a day of virtual time
//   without asking for a key (VirtualTimeout);
// - the way the run ended: the script used up, or StartProgram returning
//   after an exit key with the exit screen showing; anything else thrown
//   out of the program is a failure.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/replay_script.h"
#include "platform/screen_state.h"
#include "platform/virtual_platform.h"

namespace keldrix::soak {

enum class RunEnd { ScriptUsedUp, ProgramExit, Timeout, Spin, Escaped };

const char* NameOf(RunEnd end);

// Makes the next piece of script text from the screen the program shows
// when it asks for a key; returns an empty text when the run should end.
using PieceSource = std::function<std::string(const ScreenState* screen)>;

struct RunOptions {
  VirtualStartTime start;
  bool monochrome = false;
  // Calls into the platform without virtual time moving or a key being
  // taken, before the run counts as a spin.
  long spinLimit = 100'000;
};

struct RunReport {
  RunEnd end = RunEnd::ScriptUsedUp;
  int exitStatus = -1;
  std::string escapedWhat;     // what was thrown, for RunEnd::Escaped
  std::string script;          // every piece typed, as replay script text
  std::string lastKey;         // the last key the program took
  long keysTaken = 0;
  std::int64_t endNanos = 0;   // virtual time at the end
  long longestIdle = 0;        // most calls in a row with no time passing and no key
  ScreenState finalScreen;
  std::optional<std::string> cursorFault;  // the first cursor out of bounds
  std::string scriptError;     // a piece the script parser refused
};

// One whole run. Pieces come from `source` until it returns an empty text.
RunReport RunProgram(const PieceSource& source, const RunOptions& options);

// A run of a fixed script (for the asset rounds and for reproducing).
RunReport RunScript(const std::string& script, const RunOptions& options);

// The failures of a finished run, one line each; empty when it is sound.
// An exit must come from a key whose last character is "3" (the main menu's
// way out) or "e"/"E" (the navigation bar's), and leave rows 1 to 24 blank
// in light grey on black.
std::vector<std::string> FailuresOf(const RunReport& report);

// A key as replay script text: a token, a plain character or a glyph.
std::string ScriptTextOfKey(const std::string& key);

// The generator of random pieces: keys weighted towards the ones the
// program answers (digits, the bar's letters, Enter, engineering values),
// and every other kind of key, byte and pause now and then.
class KeyStream {
 public:
  explicit KeyStream(std::uint64_t seed, long keyBudget);
  // The PieceSource of a run: one key or pause at a time, so each key
  // meets the screen it lands on; stops once the budget is spent.
  std::string Next(const ScreenState* screen);

 private:
  std::string RandomPiece();
  std::string ValueFragment();
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::mt19937_64 random_;
  long budget_;
  std::deque<std::string> pending_;  // the rest of the current piece
};

// A random but plausible start time: any date from 1980 to 2099, often just
// before midnight or at the end of a year or of February.
VirtualStartTime RandomStartTime(std::mt19937_64& random);

// A private working directory for one test; the previous one comes back
// (and the directory goes) when it ends. Unique per process and call, for
// tests that run in parallel.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

// The committed asset files, by name.
extern const char* const kAssetNames[7];
std::filesystem::path CommittedAsset(const std::string& name);
void CopyCommittedAssets();

// A number from the environment, or `fallback` when it is unset or not a
// number.
std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback);

// Aborts the process, after printing `context`, when the guarded run takes
// longer than `seconds` of real time: a hang that never reaches the
// platform (a loop inside the program) shows up as this abort.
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
