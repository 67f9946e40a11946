// Writing to a descriptor with write(2) directly: every short write is
// continued, an interrupted one retried, and any other failure reported
// with the system's reason. A file the user names is written beside its
// place and renamed into it once complete.
#include "cli/front/output_sink.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace keldrix::cli {

void DescriptorSink::Write(std::string_view text) {
  if (held_.size() + text.size() > kBufferSize) Flush();
  if (text.size() >= kBufferSize) {
    held_.assign(text);
    Flush();
    return;
  }
  held_.append(text);
}

void DescriptorSink::Flush() {
  std::size_t done = 0;
  while (done < held_.size()) {
    const ssize_t wrote = ::write(descriptor_, held_.data() + done, held_.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      const int why = wrote < 0 ? errno : ENOSPC;
      held_.clear();
      throw WriteFailed(std::strerror(why));
    }
    done += static_cast<std::size_t>(wrote);
  }
  held_.clear();
}

namespace {

// The unfinished file that a signal's handler removes before the program
// ends as the signal would have ended it. One at a time: a command writes
// one file.
char pendingFile[4096];
volatile std::sig_atomic_t pending = 0;
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[std::size(kCleanedSignals)];

extern "C" void RemovePendingFile(int signal) {
  if (pending) ::unlink(pendingFile);
  // The disposition the program had, then the signal again.
  for (std::size_t k = 0; k < std::size(kCleanedSignals); ++k) {
    if (kCleanedSignals[k] == signal) ::sigaction(signal, &previousActions[k], nullptr);
  }
  ::raise(signal);
}

void WatchSignals(const std::string& temporary) {
  if (temporary.size() >= sizeof pendingFile) return;
  std::memcpy(pendingFile, temporary.c_str(), temporary.size() + 1);
  pending = 1;
  struct sigaction action {};
  action.sa_handler = RemovePendingFile;
  sigemptyset(&action.sa_mask);
  for (std::size_t k = 0; k < std::size(kCleanedSignals); ++k) {
    struct sigaction before {};
    ::sigaction(kCleanedSignals[k], nullptr, &before);
    // A signal the program ignores or handles itself is left to it.
    if (before.sa_handler != SIG_DFL) continue;
    previousActions[k] = before;
    ::sigaction(kCleanedSignals[k], &action, nullptr);
  }
}

void StopWatchingSignals() {
  for (std::size_t k = 0; k < std::size(kCleanedSignals); ++k) {
    struct sigaction now {};
    ::sigaction(kCleanedSignals[k], nullptr, &now);
    if (now.sa_handler == RemovePendingFile) {
      ::sigaction(kCleanedSignals[k], &previousActions[k], nullptr);
    }
  }
  pending = 0;
}

std::string Reason(int error) {
  return std::strerror(error);
}

}  // namespace

ReplacingFileSink::ReplacingFileSink(const std::string& path) : path_(path), target_(path) {
  struct stat found {};
  if (::lstat(path.c_str(), &found) == 0 && S_ISLNK(found.st_mode)) {
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
      target_ = resolved;
      std::free(resolved);
    }
  }
  const bool exists = ::stat(target_.c_str(), &found) == 0;
  if (exists && !S_ISREG(found.st_mode)) {
    descriptor_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor_ < 0) throw WriteFailed(Reason(errno), path_);
    sink_.emplace(descriptor_);
    return;
  }
  const std::size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // A hidden name beside the file, made anew (O_EXCL) so that no other
  // file is written through; the process id and a count keep it apart
  // from another run's.
  //
  // The signals that remove it are held from before it exists until their
  // handler is in place: one that came in between would end the program
  // and leave the file behind.
  sigset_t cleaned, held;
  sigemptyset(&cleaned);
  for (const int signal : kCleanedSignals) sigaddset(&cleaned, signal);
  ::pthread_sigmask(SIG_BLOCK, &cleaned, &held);
  int openError = 0;
  for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
    temporary_ = folder + "." + name + "." + std::to_string(::getpid()) + "-" +
                 std::to_string(attempt) + ".partial";
    descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    openError = errno;
    if (descriptor_ < 0 && openError != EEXIST) break;
  }
  if (descriptor_ >= 0) {
    // A file replaced keeps its permissions.
    if (exists) ::fchmod(descriptor_, found.st_mode & 07777);
    WatchSignals(temporary_);
  }
  ::pthread_sigmask(SIG_SETMASK, &held, nullptr);
  if (descriptor_ < 0) {
    temporary_.clear();
    throw WriteFailed(Reason(openError), path_);
  }
  sink_.emplace(descriptor_);
}

ReplacingFileSink::~ReplacingFileSink() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    StopWatchingSignals();
  }
}

void ReplacingFileSink::Write(std::string_view text) {
  try {
    sink_->Write(text);
  } catch (const WriteFailed& failure) {
    throw WriteFailed(failure.what(), path_);
  }
}

void ReplacingFileSink::Flush() {
  try {
    sink_->Flush();
  } catch (const WriteFailed& failure) {
    throw WriteFailed(failure.what(), path_);
  }
}

void ReplacingFileSink::Commit() {
  Flush();
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (::close(descriptor) != 0) throw WriteFailed(Reason(errno), path_);
  if (temporary_.empty()) return;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) throw WriteFailed(Reason(errno), path_);
  temporary_.clear();
  StopWatchingSignals();
}

void ReplaceFileWith(const std::string& path, std::string_view text) {
  ReplacingFileSink file(path);
  file.Write(text);
  file.Commit();
}

}  // namespace keldrix::cli
