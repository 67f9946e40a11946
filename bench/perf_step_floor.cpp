// The least a transition can cost: perf_bench.py's wipes table records
// every chunk the program wrote (its time after the key and its bytes) and
// gives them to this program, which does nothing else than write the same
// bytes at the same times on the same kind of terminal. Its CPU from the
// key to its last write is that of the wake-ups and the writes alone.
//
//   perf_step_floor FILE
//
// FILE holds the chunks: for each, its time in nanoseconds after the key
// and its length as two decimal numbers on a line, then its bytes. The
// terminal is set as the program sets it (no echo, no line editing, output
// processing kept); "ready" is written once FILE is read, and each key
// typed then plays the chunks once. End of input ends it.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Chunk {
  std::int64_t nanos;
  std::string bytes;
};

std::int64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

bool Read(const char* path, std::vector<Chunk>& chunks) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  long long nanos = 0;
  std::size_t length = 0;
  while (std::fscanf(file, "%lld %zu", &nanos, &length) == 2 && std::fgetc(file) == '\n') {
    Chunk chunk{nanos, std::string(length, '\0')};
    if (std::fread(chunk.bytes.data(), 1, length, file) != length) break;
    chunks.push_back(std::move(chunk));
  }
  std::fclose(file);
  return true;
}

void WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Chunk> chunks;
  if (argc != 2 || !Read(argv[1], chunks)) {
    std::fprintf(stderr, "usage: perf_step_floor FILE\n");
    return 2;
  }
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  WriteAll("ready");
  char key = 0;
  while (read(STDIN_FILENO, &key, 1) == 1) {
    const std::int64_t start = Now();
    for (const Chunk& chunk : chunks) {
      // One wait to the chunk's time, as the program's waits are: a poll
      // on the keyboard with a timeout.
      const std::int64_t wait = start + chunk.nanos - Now();
      if (wait > 0) {
        pollfd keyboard{STDIN_FILENO, POLLIN, 0};
        const timespec timeout{static_cast<time_t>(wait / 1'000'000'000),
                               static_cast<long>(wait % 1'000'000'000)};
        ppoll(&keyboard, 1, &timeout, nullptr);
      }
      WriteAll(chunk.bytes);
    }
  }
  return 0;
}
