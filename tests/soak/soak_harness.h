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
#include <functional>
#include <optional>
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
  // The pictures: this store when set, else the current directory.
  MemoryAssets* assets = nullptr;
};

struct RunReport {
  RunEnd end = RunEnd::ScriptUsedUp;
  int exitStatus = -1;
  std::string escapedWhat;         // what was thrown, for RunEnd::Escaped
  std::string script;              // every piece typed, as replay script text
  std::string lastKey;             // the last key the program took
  bool lastKeyAtMainMenu = false;  // ... while the main menu showed
  bool lastKeyAtBar = false;       // ... while the navigation bar showed
  long keysTaken = 0;
  std::int64_t endNanos = 0;  // virtual time at the end
  long longestIdle = 0;       // most calls in a row with no time passing and no key
  ScreenState finalScreen;
  std::optional<std::string> cursorFault;  // the first cursor out of bounds
  std::string scriptError;                 // a piece the script parser refused
};

// One whole run. Pieces come from `source` until it returns an empty text.
RunReport RunProgram(const PieceSource& source, const RunOptions& options);

// A run of a fixed script (for the asset rounds and for reproducing).
RunReport RunScript(const std::string& script, const RunOptions& options);

// The failures of a finished run, one line each; empty when it is sound.
// An exit must come from a key whose last character is "3" taken at the main
// menu, or "e"/"E" taken at the navigation bar, and leave rows 1 to 24
// blank in light grey on black.
std::vector<std::string> FailuresOf(const RunReport& report);

// A key as replay script text: a token, a plain character or a glyph.
std::string ScriptTextOfKey(const std::string& key);

// The events of script text: the script language, plus <scan N> for an
// extended key with any scan code, which the language has no token for.
ParsedScript EventsOf(const std::string& piece);

// What the screen shows: the main menu, any of the three menus, the
// navigation bar.
bool AtMainMenu(const ScreenState& screen);
bool AtMenu(const ScreenState& screen);
bool AtNavigationBar(const ScreenState& screen);

// The keys of the two ways out: the main menu compares the last character
// of a key with "3"; the bar takes "e" or "E".
bool IsThree(const std::string& key);
bool IsExitLetter(const std::string& key);

}  // namespace keldrix::soak
