// Writing to a descriptor with write(2) directly: every short write is
// continued, an interrupted one retried, and any other failure reported
// with the system's reason.
#include "cli/front/output_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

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

}  // namespace keldrix::cli
