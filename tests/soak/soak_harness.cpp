// The watching platform, a whole run on it, and the verdict on a run.
#include "soak_harness.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/cp437.h"
#include "platform/pc_scan_codes.h"
#include "platform/platform_wrapper.h"
#include "shell/start_program.h"
#include "support/screen_text.h"

namespace keldrix::soak {
namespace {

// Has no std::exception base, so a handler for that type inside the program lets it pass through
// to RunProgram.
struct SpinDetected {};

// Stands in front of the virtual platform: fills its script from the piece
// source when it runs dry, checks the cursor whenever the screen is shown,
// and counts calls that make no progress.
class SoakPlatform final : public PlatformWrapper {
 public:
  // Keeps references only: the platform, source and report must outlive this object, and the
  // report is filled in while the run goes on.
  SoakPlatform(VirtualPlatform& inner, const PieceSource& source, RunReport& report, long spinLimit)
      : PlatformWrapper(inner),
        inner_(inner),
        source_(source),
        report_(report),
        spinLimit_(spinLimit) {}

  void AttachScreen(const ScreenState* screen) override {
    // A null screen means the program is detaching, so the last picture is copied before the
    // pointer to it is dropped.
    if (screen == nullptr && attached_ != nullptr) report_.finalScreen = *attached_;
    attached_ = screen;
    PlatformWrapper::AttachScreen(screen);
  }
  std::string PollKey() override {
    NoteCall();
    // Refilling before the poll lets a key made just now be taken by this same call.
    Refill();
    std::string key = PlatformWrapper::PollKey();
    if (!key.empty()) {
      report_.lastKey = key;
      // The screen is judged before the key is returned, so both flags describe what was showing
      // when it was taken, not what the program drew in answer. FailuresOf relies on this.
      report_.lastKeyAtMainMenu = attached_ != nullptr && AtMainMenu(*attached_);
      report_.lastKeyAtBar = attached_ != nullptr && AtNavigationBar(*attached_);
      ++report_.keysTaken;
      idleCalls_ = 0;
    }
    return key;
  }
  ClockReading ReadClock() override {
    NoteCall();
    return PlatformWrapper::ReadClock();
  }
  bool WaitForKey(std::int64_t deadlineNanos) override {
    NoteCall();
    CheckCursor();
    Refill();
    return PlatformWrapper::WaitForKey(deadlineNanos);
  }
  void SleepUntil(std::int64_t deadlineNanos) override {
    // No refill here, since a sleep asks for no key and the source should see the screen as it is
    // at the next request.
    NoteCall();
    CheckCursor();
    PlatformWrapper::SleepUntil(deadlineNanos);
  }
  void QueueTone(int hertz, double ticks, ToneMode mode) override {
    NoteCall();
    PlatformWrapper::QueueTone(hertz, ticks, mode);
  }

  // For runs that end with a screen still attached, for example by an exception. After a detach
  // the pointer is null, and the copy made in AttachScreen stands.
  void KeepAttachedScreen() {
    if (attached_ != nullptr) report_.finalScreen = *attached_;
  }

 private:
  // Any movement of virtual time restarts the count, as does a key taken in PollKey. With the
  // default limit of 100,000, that many idle calls in a row pass and the next one throws.
  void NoteCall() {
    if (inner_.NowNanos() != lastNow_) {
      lastNow_ = inner_.NowNanos();
      idleCalls_ = 0;
    } else if (++idleCalls_ > spinLimit_) {
      throw SpinDetected{};
    }
    // Not reached by the call that throws, so the recorded maximum stays within the limit.
    if (idleCalls_ > report_.longestIdle) report_.longestIdle = idleCalls_;
  }

  void CheckCursor() {
    // Only the first fault is kept, as later ones often follow from it.
    if (attached_ == nullptr || report_.cursorFault) return;
    const int row = attached_->cursorRow;
    const int column = attached_->cursorColumn;
    // One row below the screen is still allowed: with 25 rows, row 26 passes and row 27 is a
    // fault.
    if (row < 1 || row > kScreenRowCount + 1 || column < 1 || column > kScreenColumnCount) {
      report_.cursorFault = "cursor at row " + std::to_string(row) + ", column " +
                            std::to_string(column) + " after " + std::to_string(report_.keysTaken) +
                            " keys";
    }
  }

  // Asks the source for one piece, and only when the script has run dry, so that each piece can
  // depend on the current screen. After an empty or refused piece the source is not asked again.
  void Refill() {
    if (sourceDone_ || !inner_.ScriptDone()) return;
    // The screen pointer passed on is null while no screen is attached, so a source that looks at
    // it must allow for that.
    const std::string piece = source_(attached_);
    if (piece.empty()) {
      sourceDone_ = true;
      return;
    }
    const ParsedScript parsed = EventsOf(piece);
    if (!parsed.error.empty()) {
      report_.scriptError = parsed.error + " in " + piece;
      sourceDone_ = true;
      return;
    }
    inner_.AppendEvents(parsed.events);
    // Added only once the piece has parsed, so the kept text can be replayed; a refused piece
    // appears in scriptError instead.
    report_.script += piece;
  }

  VirtualPlatform& inner_;  // the target, for its script and its clock
  const PieceSource& source_;
  RunReport& report_;
  long spinLimit_;
  const ScreenState* attached_ = nullptr;
  bool sourceDone_ = false;
  std::int64_t lastNow_ = -1;
  long idleCalls_ = 0;
};

bool RowsBlank(const ScreenState& screen, std::string& where) {
  // The bottom row is left out, so whatever it holds does not count against the exit screen.
  for (int row = 1; row <= kScreenRowCount - 1; ++row) {
    for (int column = 1; column <= kScreenColumnCount; ++column) {
      // Rows and columns count from 1 but the cells from 0: with 80 columns, row 2, column 1 is
      // cell 80.
      const CellWord cell = screen.cells[(row - 1) * kScreenColumnCount + (column - 1)];
      if (cell != MakeCellWord(' ', 0x07)) {
        char text[96];
        std::snprintf(text, sizeof text, "row %d, column %d holds %02X/%02X", row, column,
                      CharacterOf(cell), AttributeOf(cell));
        where = text;
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// The events of a piece: the script language, plus <scan N> for an
// extended key the language has no token for (a scan code no key of a PC
// keyboard sends, say).
ParsedScript EventsOf(const std::string& piece) {
  constexpr std::string_view kScan = "<scan ";
  ParsedScript parsed;
  std::size_t from = 0;
  while (from < piece.size()) {
    const std::size_t scan = piece.find(kScan, from);
    // With no "<scan " left, `scan` is npos and the length becomes huge; substr cuts it to the
    // rest of the piece. In "ab<scan 200>c" the first round parses "ab", adds key 200 and goes on
    // at "c".
    ParsedScript part = ParseReplayScript(std::string_view(piece).substr(from, scan - from));
    // Returns the failing part alone, without the events gathered so far; Refill checks the error
    // before it uses any events.
    if (!part.error.empty()) return part;
    parsed.events.insert(parsed.events.end(), part.events.begin(), part.events.end());
    if (scan == std::string::npos) break;
    const std::size_t close = piece.find('>', scan);
    if (close == std::string::npos) {
      parsed.error = "unclosed <scan";
      return parsed;
    }
    // atoi stops at the closing bracket; text that does not start with a number gives code 0.
    const int code = std::atoi(piece.c_str() + scan + kScan.size());
    parsed.events.push_back({ScriptEvent::Kind::Key, ExtendedKey(code), 0});
    from = close + 1;
  }
  return parsed;
}

bool AtMainMenu(const ScreenState& screen) {
  // The last number is the length of the literal, 20 characters, and must change with it. If the
  // menu's wording or place moves, this turns false and FailuresOf rejects proper exits.
  return testing::TextOf(screen, 10, 30, 20) == "[3] Return to System";
}
bool AtMenu(const ScreenState& screen) {
  return testing::TextOf(screen, 12, 31, 15) == "Select Response" ||
         testing::TextOf(screen, 17, 31, 15) == "Select Response" ||
         testing::TextOf(screen, 13, 32, 15) == "Select Response";
}
bool AtNavigationBar(const ScreenState& screen) {
  // The four leading blanks are part of the 12 characters compared.
  return testing::TextOf(screen, 25, 3, 12) == "    [R]epeat";
}

bool IsThree(const std::string& key) {
  // Looks at the last byte alone, so a two-byte extended key with scan code 51, the code of '3',
  // counts too.
  return !key.empty() && key.back() == '3';
}
bool IsExitLetter(const std::string& key) {
  // Compares the whole key, so an extended key whose second byte is 'e' does not count.
  return key == "e" || key == "E";
}

const char* NameOf(RunEnd end) {
  switch (end) {
    case RunEnd::ScriptUsedUp:
      return "script used up";
    case RunEnd::ProgramExit:
      return "program exit";
    case RunEnd::Timeout:
      return "virtual timeout";
    case RunEnd::Spin:
      return "spin";
    case RunEnd::Escaped:
      return "escaped exception";
  }
  return "?";
}

RunReport RunProgram(const PieceSource& source, const RunOptions& options) {
  RunReport report;
  VirtualPlatform virtualPlatform(options.start, options.monochrome);
  virtualPlatform.UseAssets(options.assets);
  SoakPlatform platform(virtualPlatform, source, report, options.spinLimit);
  try {
    // If this throws, exitStatus keeps its initial -1 and one of the handlers below sets the end.
    // The specific handlers must stay ahead of the general ones, which would otherwise report an
    // expected ending as an escaped exception.
    report.exitStatus = StartProgram(platform);
    report.end = RunEnd::ProgramExit;
  } catch (const ScriptExhausted&) {
    report.end = RunEnd::ScriptUsedUp;
  } catch (const VirtualTimeout&) {
    report.end = RunEnd::Timeout;
  } catch (const SpinDetected&) {
    report.end = RunEnd::Spin;
  } catch (const std::exception& error) {
    report.end = RunEnd::Escaped;
    report.escapedWhat = error.what();
  } catch (...) {
    report.end = RunEnd::Escaped;
    report.escapedWhat = "an exception of unknown type";
  }
  // Placed after the handlers so that it serves normal returns and exceptions alike.
  platform.KeepAttachedScreen();
  report.endNanos = virtualPlatform.NowNanos();
  return report;
}

RunReport RunScript(const std::string& script, const RunOptions& options) {
  bool given = false;
  // The first request gets the whole script and the second an empty text, which ends the supply;
  // the screen plays no part.
  const PieceSource source = [&](const ScreenState*) {
    if (given) return std::string();
    given = true;
    return script;
  };
  return RunProgram(source, options);
}

std::vector<std::string> FailuresOf(const RunReport& report) {
  std::vector<std::string> failures;
  // This and the cursor fault are checked whatever the ending, so one run can yield several
  // failures.
  if (!report.scriptError.empty()) failures.push_back("bad script piece: " + report.scriptError);
  if (report.cursorFault) failures.push_back(*report.cursorFault);
  switch (report.end) {
    case RunEnd::ScriptUsedUp:
      break;
    case RunEnd::Timeout:
      failures.push_back("a day of virtual time went by without a key being asked for");
      break;
    case RunEnd::Spin:
      failures.push_back("the program kept calling the platform while virtual time stood still");
      break;
    case RunEnd::Escaped:
      failures.push_back("thrown out of the program: " + report.escapedWhat);
      break;
    case RunEnd::ProgramExit: {
      if (report.exitStatus != 0) {
        failures.push_back("exit status " + std::to_string(report.exitStatus));
      }
      // Each key is paired with its own screen: a "3" at the navigation bar or an "e" at the main
      // menu is no exit. If no key was taken, both flags are false and the exit is a failure.
      const bool exitChoice = (report.lastKeyAtMainMenu && IsThree(report.lastKey)) ||
                              (report.lastKeyAtBar && IsExitLetter(report.lastKey));
      if (!exitChoice) {
        failures.push_back("the program ended after the key " + ScriptTextOfKey(report.lastKey) +
                           ", which is no exit choice " +
                           (report.lastKeyAtMainMenu ? "at the main menu"
                            : report.lastKeyAtBar    ? "at the navigation bar"
                                                     : "on a screen without one"));
      }
      std::string where;
      if (!RowsBlank(report.finalScreen, where)) {
        failures.push_back("exit screen not blank light grey on black: " + where);
      }
      break;
    }
  }
  return failures;
}

std::string ScriptTextOfKey(const std::string& key) {
  // Named tokens come first, so a control code that has a name is not written as a Ctrl letter
  // below.
  if (const std::optional<std::string> token = NamedTokenOfKey(key)) return "<" + *token + ">";
  if (key.size() == 2 && key[0] == '\0') {
    // Without the unsigned cast, scan codes above 127 could turn negative and match nothing in the
    // table.
    const int scan = static_cast<unsigned char>(key[1]);
    for (int letter = 0; letter < 26; ++letter) {
      if (kLetterScanCodes[letter] == scan) return std::string("<A-") + char('a' + letter) + ">";
    }
    // EventsOf reads this form back: scan code 200 becomes "<scan 200>" and then the same extended
    // key.
    return "<scan " + std::to_string(scan) + ">";  // no token types it
  }
  if (key.size() != 1) return "<key of " + std::to_string(key.size()) + " bytes>";
  const auto code = static_cast<unsigned char>(key[0]);
  // Code 3 gives 'a' + 2, hence "<C-c>".
  if (code >= 1 && code <= 26) return std::string("<C-") + char('a' + code - 1) + ">";
  if (code >= 0x20 && code < 0x7F) return key;
  return Utf8FromCp437(key);
}

}  // namespace keldrix::soak
