// Working directories, the committed and damaged asset files, settings
// from the environment and the real-time guard of the soak rounds.
#include "soak_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define KELDRIX_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The nested #if keeps the __has_feature call away from preprocessors that lack it and could not
// parse it.
#define KELDRIX_SOAK_SANITIZED 1
#endif
#endif
#ifdef KELDRIX_SOAK_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace keldrix::soak {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, with no error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& name, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are handed to the file
  // before the caller goes on.
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(std::mt19937_64& random, std::size_t length) {
  std::string bytes(length, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The run under way, kept where a dying process can still read it.
char announcedRun[256] = "";

// Runs inside a signal handler, where the heap and stdio locks may be in any state, so it uses
// only write and strlen on a static buffer.
void SayWhichRun() {
  constexpr const char kLead[] = "\nsoak: the process died during ";
  [[maybe_unused]] ssize_t ignored = ::write(2, kLead, sizeof kLead - 1);
  ignored = ::write(2, announcedRun, std::strlen(announcedRun));
  ignored = ::write(2, "\n", 1);
}

#ifndef KELDRIX_SOAK_SANITIZED
void OnCrashSignal(int signal) {
  SayWhichRun();
  // Without the default action restored first, the raise would lead back here; this way the
  // process still ends by the original signal.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}
#endif

void InstallLastWords() {
#ifdef KELDRIX_SOAK_SANITIZED
  // The sanitizers own the crash signals; they call this once they have
  // written their report.
  __sanitizer_set_death_callback(SayWhichRun);
#else
  // SIGABRT is in the list so that the abort in Watchdog names the run as well.
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, OnCrashSignal);
#endif
}

}  // namespace

void AnnounceRun(const std::string& what) {
  // The static's initializer runs once per process, however many runs are announced.
  static const bool installed = (InstallLastWords(), true);
  (void)installed;
  // Text beyond 255 characters is cut off, and the "%s" keeps percent signs in `what` from being
  // read as formats.
  std::snprintf(announcedRun, sizeof announcedRun, "%s", what.c_str());
}

std::filesystem::path CommittedAsset(const std::string& name) {
  return std::filesystem::path(KELDRIX_SOURCE_DIR) / "assets" / name;
}

const char* NameOf(Damage damage) {
  // The enum value is the index, so the order must match Damage: HugeRuns is 7 and gives "huge
  // runs".
  constexpr const char* kNames[] = {"good",
                                    "missing",
                                    "empty",
                                    "truncated",
                                    "random bytes",
                                    "all 0x1A bytes",
                                    "all run-marker words",
                                    "huge runs",
                                    "a directory",
                                    "a dangling link",
                                    "a FIFO",
                                    "overlong"};
  return kNames[static_cast<int>(damage)];
}

bool PlaceAsset(const std::string& name, Damage damage, std::mt19937_64& random) {
  const std::string good = ReadAll(CommittedAsset(name));
  auto below = [&random](std::size_t n) {
    // `n` must be at least 1, as the result runs from 0 to n - 1.
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  switch (damage) {
    case Damage::Good:
      Write(name, good);
      break;
    case Damage::Missing:
      break;
    case Damage::Empty:
      Write(name, "");
      break;
    case Damage::Truncated:
      Write(name, good.substr(0, below(good.size())));
      break;
    case Damage::RandomBytes:
      Write(name, RandomBytes(random, below(2 * good.size() + 1)));
      break;
    case Damage::MarkerBytes:
      Write(name, std::string(good.size(), '\x1A'));
      break;
    case Damage::MarkerWords: {
      std::string bytes;
      // The explicit length 2 keeps the zero byte, at which a plain C string would end.
      for (std::size_t i = 0; i < good.size() / 2; ++i) bytes += std::string("\x1A\x00", 2);
      Write(name, bytes);
      break;
    }
    case Damage::HugeRuns: {
      // A library keeps its header; then comes run after run: the marker,
      // a count whose low byte is a length of 1-80 but whose high byte is
      // not 0, and a value.
      const bool library = name.ends_with(".PSL");
      std::string bytes = good.substr(0, library ? 3735 : 0);
      // Whole groups of six bytes are added, so the result can pass the good size by up to five
      // bytes.
      while (bytes.size() < good.size()) {
        bytes += std::string("\x1A\x00", 2);
        // Low byte first, 05 then 02 make the count 0x0205, or 517, while the low byte alone says
        // 5.
        bytes += static_cast<char>(1 + below(80));
        bytes += static_cast<char>(1 + below(255));
        bytes += RandomBytes(random, 2);
      }
      Write(name, bytes);
      break;
    }
    case Damage::Directory:
      return std::filesystem::create_directory(name);
    case Damage::DanglingLink: {
      std::error_code error;
      std::filesystem::create_symlink("no-such-file-here", name, error);
      return !error;
    }
    case Damage::Fifo:
      // A plain open of a FIFO for reading waits for a writer, so a careless loader hangs here
      // instead of failing.
      return ::mkfifo(name.c_str(), 0644) == 0;
    case Damage::Overlong:
      Write(name, good + RandomBytes(random, 1 << 20));
      break;
  }
  // The cases that write a file end up here; the directory, link and FIFO cases have already
  // returned their own result.
  return damage == Damage::Missing || std::filesystem::is_regular_file(name);
}

std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  // Base 0 takes "16", "0x10" and "020" alike as 16; trailing characters, as in "12x", give the
  // fallback.
  const unsigned long long value = std::strtoull(text, &end, 0);
  return *end == '\0' ? value : fallback;
}

// Shared by the owner and its thread; `finished` is read and written only under `mutex`.
struct Watchdog::State {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::thread thread;
};

Watchdog::Watchdog(int seconds, std::string context) : state_(new State) {
  // Must come before the thread is made, because `context` is moved into the lambda there.
  AnnounceRun(context);
  state_->thread = std::thread([state = state_, seconds, context = std::move(context)] {
    std::unique_lock<std::mutex> lock(state->mutex);
    // The predicate ignores spurious wake-ups and also sees a `finished` set before the wait
    // began.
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
    // Setting the flag under the lock stops it from slipping in between the thread's check and its
    // sleep, where the notification would be lost.
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->finished = true;
  }
  state_->done.notify_one();
  // The thread still uses the mutex and condition until it ends, so the join must precede the
  // delete.
  state_->thread.join();
  delete state_;
}

}  // namespace keldrix::soak
