// The floor of a CSV sweep: the same points of the same circuit analysed
// by the analysis room, each number written with std::to_chars into one
// buffer, and the whole sent in one write. What `keldrix sweep --csv`
// costs beyond it is the command line and its row writer.
//
//   perf_sweep_floor POINTS
//
// The circuit is sweep_bench.py's: a parallel RLC, R=330 L=25m C=1u V=15,
// from 10 Hz to 100 kHz on a logarithmic scale, the sweep's default
// columns. Its rows are byte for byte those of the command.
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string>

#include "analysis/circuit_analysis.h"
#include "analysis/frequency_sweep.h"
#include "cli/engineering/sweep_report.h"

using namespace keldrix;

namespace {

void Append(std::string& out, double value) {
  char text[32];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace

int main(int argc, char** argv) {
  const int points = argc > 1 ? std::atoi(argv[1]) : 100000;
  const analysis::Kind kind = analysis::Kind::ParallelRLC;
  analysis::Components parts;
  parts.resistance = 330;
  parts.inductance = 25e-3;
  parts.capacitance = 1e-6;
  parts.voltage = 15;
  const auto columns = cli::DefaultSweepColumns(kind);
  const analysis::SweepRange range{10, 100e3, points, analysis::Spacing::Logarithmic};
  std::string out;
  out.reserve(static_cast<std::size_t>(points) * 160);
  for (int index = 0; index < points; ++index) {
    const double frequency = analysis::SweptValueAt(range, index);
    const analysis::CircuitAnalysis a =
        analysis::Analyse(kind, analysis::WithSwept(parts, analysis::Swept::Frequency, frequency));
    Append(out, frequency);
    for (analysis::QuantityId id : columns) {
      out += ',';
      Append(out, a[id].value);
      if (id == analysis::QuantityId::PowerFactor) {
        out += ',';
        out += analysis::SenseName(a.sense);
      }
    }
    out += ",\n";
  }
  for (std::size_t done = 0; done < out.size();) {
    const ssize_t wrote = write(STDOUT_FILENO, out.data() + done, out.size() - done);
    if (wrote <= 0) return 1;
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}
