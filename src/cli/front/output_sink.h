// Where a command's output goes, written as it is made. Every write is
// checked: the first one that fails (a full disk, a closed standard output,
// a reader that went away) throws WriteFailed, which the command line turns
// into one line on standard error and exit status 3, however far the
// command had got.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace keldrix::cli {

struct WriteFailed : std::runtime_error {
  using std::runtime_error::runtime_error;  // what(): why, "No space left on device"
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

}  // namespace keldrix::cli
