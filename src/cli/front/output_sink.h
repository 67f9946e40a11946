// Where a command's output goes, written as it is made. Every write is
// checked: the first one that fails (a full disk, a closed standard output,
// a reader that went away) throws WriteFailed, which the command line turns
// into one line on standard error and exit status 3, however far the
// command had got.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace keldrix::cli {

// what(): why, "No space left on device"; `file`: the file the user named
// that could not be written, empty for standard output. The command line
// words every write failure alike: "keldrix: cannot write FILE: why", or
// "keldrix: cannot write the output: why".
struct WriteFailed : std::runtime_error {
  explicit WriteFailed(const std::string& why, std::string named = "")
      : std::runtime_error(why), file(std::move(named)) {}
  std::string file;
};

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Takes all of `text` or throws WriteFailed.
  virtual void Write(std::string_view text) = 0;
  // Hands on whatever is held back; throws WriteFailed when that fails.
  virtual void Flush() {}
};

// Keeps everything in memory: for tests, and for texts built whole.
class StringSink final : public OutputSink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Writes to a file descriptor through a small buffer of its own, so that
// memory stays flat however long the output is.
class DescriptorSink final : public OutputSink {
 public:
  explicit DescriptorSink(int descriptor) : descriptor_(descriptor) {}
  void Write(std::string_view text) override;
  void Flush() override;

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  int descriptor_;
  std::string held_;
};

// Every WriteFailed it throws names `path`.
//
// A file written beside `path` under a name of its own and put in place
// of `path` (renamed over it) only by Commit, once complete. Until then,
// and whenever the run ends another way (a failed write, an exception,
// Ctrl+C, SIGTERM or SIGHUP), a file already at `path` keeps what it had,
// and the unfinished one is removed. A path that names something other
// than a regular file (a terminal, /dev/null, a pipe) is written to
// directly: nothing can be put in its place. A symbolic link is followed,
// so that the file it names is the one replaced.
class ReplacingFileSink final : public OutputSink {
 public:
  // Throws WriteFailed with the system's reason when the file beside
  // `path` cannot be made.
  explicit ReplacingFileSink(const std::string& path);
  ~ReplacingFileSink() override;
  ReplacingFileSink(const ReplacingFileSink&) = delete;
  ReplacingFileSink& operator=(const ReplacingFileSink&) = delete;

  void Write(std::string_view text) override;
  void Flush() override;
  // Writes what is held, closes the file and puts it in place; throws
  // WriteFailed (and leaves `path` as it was) when any step fails.
  void Commit();

 private:
  std::string path_;       // as the user named it, for the failures
  std::string target_;     // the file replaced
  std::string temporary_;  // where it is written first; empty when written directly
  int descriptor_ = -1;
  std::optional<DescriptorSink> sink_;
};

// `text` as the whole of the file at `path`, through a ReplacingFileSink.
void ReplaceFileWith(const std::string& path, std::string_view text);

}  // namespace keldrix::cli
