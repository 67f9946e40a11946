// The watching platform, the run itself, the key generator and the small
// pieces of test plumbing the soak rounds share.
#include "soak_harness.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/cp437.h"
#include "shell/start_program.h"

namespace keldrix::soak {
namespace {

struct SpinDetected {};

// Stands in front of the virtual platform: fills its script from the piece
// source when it runs dry, checks the cursor whenever the screen is shown,
// and counts calls that make no progress.
class SoakPlatform final : public Platform {
 public:
  SoakPlatform(VirtualPlatform& inner, const PieceSource& source, RunReport& report,
               long spinLimit)
      : inner_(inner), source_(source), report_(report), spinLimit_(spinLimit) {}

  void AttachScreen(const ScreenState* screen) override {
    if (screen == nullptr && attached_ != nullptr) report_.finalScreen = *attached_;
    attached_ = screen;
    inner_.AttachScreen(screen);
  }
  bool IsMonochrome() const override { return inner_.IsMonochrome(); }
  std::string PollKey() override {
    NoteCall();
    Refill();
    std::string key = inner_.PollKey();
    if (!key.empty()) {
      report_.lastKey = key;
      ++report_.keysTaken;
      idleCalls_ = 0;
    }
    return key;
  }
  ClockReading ReadClock() override {
    NoteCall();
    return inner_.ReadClock();
  }
  bool WaitForKey(std::int64_t deadlineNanos) override {
    NoteCall();
    CheckCursor();
    Refill();
    return inner_.WaitForKey(deadlineNanos);
  }
  void SleepUntil(std::int64_t deadlineNanos) override {
    NoteCall();
    CheckCursor();
    inner_.SleepUntil(deadlineNanos);
  }
  void QueueTone(int hertz, double ticks, ToneMode mode) override {
    NoteCall();
    inner_.QueueTone(hertz, ticks, mode);
  }
  std::int64_t ToneQueueEndNanos() override { return inner_.ToneQueueEndNanos(); }
  std::unique_ptr<AssetFile> OpenAsset(const std::string& name) override {
    return inner_.OpenAsset(name);
  }

  void KeepAttachedScreen() {
    if (attached_ != nullptr) report_.finalScreen = *attached_;
  }

 private:
  void NoteCall() {
    if (inner_.NowNanos() != lastNow_) {
      lastNow_ = inner_.NowNanos();
      idleCalls_ = 0;
    } else if (++idleCalls_ > spinLimit_) {
      throw SpinDetected{};
    }
    if (idleCalls_ > report_.longestIdle) report_.longestIdle = idleCalls_;
  }

  void CheckCursor() {
    if (attached_ == nullptr || report_.cursorFault) return;
    const int row = attached_->cursorRow;
    const int column = attached_->cursorColumn;
    if (row < 1 || row > kScreenRowCount + 1 || column < 1 || column > kScreenColumnCount) {
      report_.cursorFault = "cursor at row " + std::to_string(row) + ", column " +
                            std::to_string(column) + " after " +
                            std::to_string(report_.keysTaken) + " keys";
    }
  }

  void Refill() {
    if (sourceDone_ || !inner_.ScriptDone()) return;
    const std::string piece = source_(attached_);
    if (piece.empty()) {
      sourceDone_ = true;
      return;
    }
    const ParsedScript parsed = ParseReplayScript(piece);
    if (!parsed.error.empty()) {
      report_.scriptError = parsed.error + " in " + piece;
      sourceDone_ = true;
      return;
    }
    inner_.AppendEvents(parsed.events);
    report_.script += piece;
  }

  VirtualPlatform& inner_;
  const PieceSource& source_;
  RunReport& report_;
  long spinLimit_;
  const ScreenState* attached_ = nullptr;
  bool sourceDone_ = false;
  std::int64_t lastNow_ = -1;
  long idleCalls_ = 0;
};

bool RowsBlank(const ScreenState& screen, std::string& where) {
  for (int row = 1; row <= kScreenRowCount - 1; ++row) {
    for (int column = 1; column <= kScreenColumnCount; ++column) {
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

// Scan codes of the extended keys that have a script token.
struct ScanName {
  int scanCode;
  const char* token;
};
constexpr std::array<ScanName, 22> kScanNames = {{
    {59, "F1"},   {60, "F2"},   {61, "F3"},      {62, "F4"},       {63, "F5"},  {64, "F6"},
    {65, "F7"},   {66, "F8"},   {67, "F9"},      {68, "F10"},      {72, "Up"},  {80, "Down"},
    {75, "Left"}, {77, "Right"}, {71, "Home"},   {79, "End"},      {73, "PgUp"}, {81, "PgDn"},
    {82, "Ins"},  {83, "Del"},  {115, "C-Left"}, {116, "C-Right"},
}};
constexpr std::array<int, 26> kLetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                  36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                  31, 20, 22, 47, 17, 45, 21, 44};

const char* const kValueFragments[] = {
    "2.2k", "470u", "1e38k", "-5",   ".5",   "0",     "0.0",    "1E300", "&HFFFFFFFFFFFFFFFFFFFF",
    "600",  "700",  "601",   "90",   "95",   "-90",   "-135",   "30",    "1M",
    "3.3k", "2.2K", "10m",   ".1u",  "1p",   "100",   "470",    "1",     "60",
    "1e-45", "3.4e38", "1e39", "-0", "9999", "1k",    "1m",     "1u",    "12345678",
    "..",   "1e",   "e5",    "k",    "-",    "&H",    "&HFF",   "1.2.3", "5e-3",
    "1Ω",   "4.7µ", "-1e38", "1e-38", "&H7FFF", "&H8000", "-&H1", "1D5",  "2.2kk",
};

std::string KeyOfPiece(const std::string& piece, bool (*match)(const std::string&)) {
  const ParsedScript parsed = ParseReplayScript(piece);
  for (const ScriptEvent& event : parsed.events) {
    if (event.kind == ScriptEvent::Kind::Key && match(event.key)) return event.key;
  }
  return "";
}

bool IsThree(const std::string& key) { return !key.empty() && key.back() == '3'; }
bool IsExitLetter(const std::string& key) { return key == "e" || key == "E"; }

std::string TextAt(const ScreenState& screen, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    text += static_cast<char>(
        CharacterOf(screen.cells[(row - 1) * kScreenColumnCount + (column - 1 + i)]));
  }
  return text;
}

bool AtMainMenu(const ScreenState& screen) {
  return TextAt(screen, 10, 30, 20) == "[3] Return to System";
}
bool AtMenu(const ScreenState& screen) {
  return TextAt(screen, 12, 31, 15) == "Select Response" ||
         TextAt(screen, 17, 31, 15) == "Select Response" ||
         TextAt(screen, 13, 32, 15) == "Select Response";
}
bool AtNavigationBar(const ScreenState& screen) {
  return TextAt(screen, 25, 3, 12) == "    [R]epeat";
}

}  // namespace

const char* NameOf(RunEnd end) {
  switch (end) {
    case RunEnd::ScriptUsedUp: return "script used up";
    case RunEnd::ProgramExit: return "program exit";
    case RunEnd::Timeout: return "virtual timeout";
    case RunEnd::Spin: return "spin";
    case RunEnd::Escaped: return "escaped exception";
  }
  return "?";
}

RunReport RunProgram(const PieceSource& source, const RunOptions& options) {
  RunReport report;
  VirtualPlatform virtualPlatform(options.start, options.monochrome);
  SoakPlatform platform(virtualPlatform, source, report, options.spinLimit);
  try {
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
  platform.KeepAttachedScreen();
  report.endNanos = virtualPlatform.NowNanos();
  return report;
}

RunReport RunScript(const std::string& script, const RunOptions& options) {
  bool given = false;
  const PieceSource source = [&](const ScreenState*) {
    if (given) return std::string();
    given = true;
    return script;
  };
  return RunProgram(source, options);
}

std::vector<std::string> FailuresOf(const RunReport& report) {
  std::vector<std::string> failures;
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
      if (!IsThree(report.lastKey) && !IsExitLetter(report.lastKey)) {
        failures.push_back("the program ended after the key " +
                           ScriptTextOfKey(report.lastKey) + ", which is no exit choice");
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
  if (key.size() == 2 && key[0] == '\0') {
    const int scan = static_cast<unsigned char>(key[1]);
    for (const ScanName& named : kScanNames) {
      if (named.scanCode == scan) return std::string("<") + named.token + ">";
    }
    for (int letter = 0; letter < 26; ++letter) {
      if (kLetterScanCodes[letter] == scan) return std::string("<A-") + char('a' + letter) + ">";
    }
    return "<scan " + std::to_string(scan) + ">";  // no token types it
  }
  if (key.size() != 1) return "<key of " + std::to_string(key.size()) + " bytes>";
  const auto code = static_cast<unsigned char>(key[0]);
  switch (code) {
    case 13: return "<Enter>";
    case 27: return "<Esc>";
    case 8: return "<BS>";
    case 9: return "<Tab>";
    case '<': return "<lt>";
    default: break;
  }
  if (code >= 1 && code <= 26) return std::string("<C-") + char('a' + code - 1) + ">";
  if (code >= 0x20 && code < 0x7F) return key;
  return Utf8FromCp437(key);
}

KeyStream::KeyStream(std::uint64_t seed, long keyBudget) : random_(seed), budget_(keyBudget) {}

std::string KeyStream::Next(const ScreenState* screen) {
  // The menus are left by almost any digit, so their help pages would
  // hardly ever be seen without a little push.
  if (budget_ > 0 && screen != nullptr && AtMenu(*screen) && Below(100) < 5) {
    --budget_;
    return "<F1>";
  }
  while (budget_ > 0) {
    while (pending_.empty()) {  // a made-up value may come out empty
      for (const ScriptEvent& event : ParseReplayScript(RandomPiece()).events) {
        pending_.push_back(event.kind == ScriptEvent::Kind::Wait
                               ? "<wait " + std::to_string(event.waitTicks) + ">"
                               : ScriptTextOfKey(event.key));
      }
    }
    const std::string next = pending_.front();
    pending_.pop_front();
    --budget_;
    // Most of the time, steer around the two ways out so runs go deep.
    if (screen != nullptr && Below(100) >= 3) {
      const std::string key = KeyOfPiece(next, [](const std::string&) { return true; });
      if ((AtMainMenu(*screen) && IsThree(key)) || (AtNavigationBar(*screen) && IsExitLetter(key))) {
        continue;
      }
    }
    return next;
  }
  return "";
}

std::string KeyStream::RandomPiece() {
  const int roll = Below(100);
  if (roll < 24) return std::string(1, static_cast<char>('0' + Below(10)));
  if (roll < 34) return std::string(1, "rlmeRLME"[Below(8)]);
  if (roll < 46) return "<Enter>";
  if (roll < 49) return "<Esc>";
  if (roll < 52) return "<BS>";
  if (roll < 53) return "<Tab>";
  if (roll < 61) {
    const int pick = Below(static_cast<int>(kScanNames.size()) + 6);
    if (pick < static_cast<int>(kScanNames.size())) {
      return std::string("<") + kScanNames[pick].token + ">";
    }
    return std::string("<A-") + char('a' + Below(26)) + ">";
  }
  if (roll < 63) {  // one key held down: a field filled past its width, a run of refusals
    const std::string one = Below(2) == 0 ? RandomPiece() : std::string(1, '0' + Below(10));
    std::string held;
    const int times = 10 + Below(200);
    for (int i = 0; i < times; ++i) held += one;
    return held;
  }
  if (roll < 69) {
    return ScriptTextOfKey(std::string(1, static_cast<char>(1 + Below(255))));
  }
  if (roll < 73) {
    const int scale = Below(100);
    // At least one tick: a script that ends in a pause of nothing is over.
    const long ticks = 1 + (scale < 70 ? Below(40) : scale < 95 ? Below(400) : Below(100'000));
    return "<wait " + std::to_string(ticks) + ">" + RandomPiece();
  }
  std::string value = ValueFragment();
  if (Below(4) != 0) value += "<Enter>";
  return value;
}

std::string KeyStream::ValueFragment() {
  constexpr int kFixed = sizeof kValueFragments / sizeof kValueFragments[0];
  if (Below(10) < 7) return kValueFragments[Below(kFixed)];
  // A made-up number: sign, digits, a point, an exponent, a unit letter.
  std::string text;
  if (Below(4) == 0) text += '-';
  const int digits = Below(12);
  for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + Below(10));
  if (Below(3) == 0) {
    text += '.';
    const int decimals = Below(8);
    for (int i = 0; i < decimals; ++i) text += static_cast<char>('0' + Below(10));
  }
  if (Below(4) == 0) {
    text += "eEdD"[Below(4)];
    if (Below(2) == 0) text += "+-"[Below(2)];
    text += std::to_string(Below(400));
  }
  if (Below(2) == 0) text += "pnumkKMG"[Below(8)];
  return text;
}

VirtualStartTime RandomStartTime(std::mt19937_64& random) {
  auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  VirtualStartTime start;
  start.year = 1980 + below(120);
  start.month = 1 + below(12);
  const bool leap = (start.year % 4 == 0 && start.year % 100 != 0) || start.year % 400 == 0;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int monthDays = kDays[start.month - 1] + (start.month == 2 && leap);
  start.day = below(3) == 0 ? monthDays : 1 + below(monthDays);
  if (below(5) < 2) {
    start.hour = 23;
    start.minute = 59;
    start.second = 30 + below(30);
  } else {
    start.hour = below(24);
    start.minute = below(60);
    start.second = below(60);
  }
  return start;
}

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "keldrix-soak-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  root_ = pattern;
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(root_);
}

ScratchDirectory::~ScratchDirectory() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

const char* const kAssetNames[7] = {"SOLVE.BIN",  "KELDRIX.BIN", "COMPLEX.BIN", "COMPLEX2.BIN",
                                    "KELDRI.BIN", "KELDRIX.PSL", "ACHELP.PSL"};

std::filesystem::path CommittedAsset(const std::string& name) {
  return std::filesystem::path(KELDRIX_SOURCE_DIR) / "assets" / name;
}

void CopyCommittedAssets() {
  for (const char* name : kAssetNames) {
    std::filesystem::copy_file(CommittedAsset(name), name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 0);
  return *end == '\0' ? value : fallback;
}

struct Watchdog::State {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::thread thread;
};

Watchdog::Watchdog(int seconds, std::string context) : state_(new State) {
  state_->thread = std::thread([state = state_, seconds, context = std::move(context)] {
    std::unique_lock<std::mutex> lock(state->mutex);
    if (!state->done.wait_for(lock, std::chrono::seconds(seconds),
                              [state] { return state->finished; })) {
      std::fprintf(stderr, "soak: run still going after %d s of real time: %s\n", seconds,
                   context.c_str());
      std::fflush(stderr);
      std::abort();
    }
  });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->finished = true;
  }
  state_->done.notify_one();
  state_->thread.join();
  delete state_;
}

}  // namespace keldrix::soak
