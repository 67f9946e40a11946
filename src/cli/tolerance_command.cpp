// `keldrix tolerance KIND NAME=VALUE... --tol NAME=PCT...`: the circuit and
// its tolerances read (inline as R=100±5%, or with --tol), the study run
// on the threads asked for, the report written, and a histogram drawn
// for --plot and --svg.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "analysis/engineering_value.h"
#include "analysis/tolerance.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/engineering_inputs.h"
#include "cli/tolerance_chart.h"
#include "cli/tolerance_report.h"

namespace keldrix::cli {
namespace {

constexpr std::uint64_t kDefaultRuns = 100000;
constexpr std::uint64_t kMostRuns = 1000000000;
constexpr unsigned kMostThreads = 256;
constexpr std::string_view kPlusMinus = "±";

// A whole number written plainly: digits only.
bool WholeNumber(const std::string& text, std::uint64_t lowest, std::uint64_t highest,
                 std::uint64_t& number) {
  // The largest 64-bit number, 18446744073709551615, has 20 digits, so longer text is refused
  // unread, leading zeros included.
  if (text.empty() || text.size() > 20) return false;
  // strtoull would accept leading spaces and a sign, and would turn "-1" into a huge number, so
  // other characters are refused first.
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE must be
  // wiped. Twenty nines pass the length test and are caught here.
  errno = 0;
  const unsigned long long read = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  // The number is stored before its range is checked, so it may be out of range when the result is
  // false; callers must then not use it.
  number = read;
  return number >= lowest && number <= highest;
}

// A tolerance in percent: "5", "5%", "0.5 %".
bool Percent(std::string_view text, double& fraction) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.back() == '%') text.remove_suffix(1);
  const analysis::EngineeringValue read =
      analysis::ParseEngineeringValue(text, analysis::Unit::None);
  // The character test narrows what the engineering reader may take: "5k" holds a letter outside
  // the set and is refused, while "5e-1" passes.
  if (!read.Read() || text.find_first_not_of("0123456789.eE+- ") != std::string_view::npos) {
    return false;
  }
  // The study holds fractions, so 5 becomes 0.05.
  fraction = read.value / 100;
  return true;
}

// Sets a tolerance once, from --tol or inline; the text names it.
bool SetTolerance(analysis::ToleranceStudy& study,
                  std::array<bool, analysis::kToleratedCount>& given, std::string_view name,
                  std::string_view percent, const std::string& word, std::string& error) {
  const auto value = analysis::ToleratedOfName(name);
  if (!value) {
    error = "\"" + word + "\": a tolerance is given to R, L, C, V or F";
    return false;
  }
  double fraction = 0;
  if (!Percent(percent, fraction)) {
    error = "\"" + word + "\": the tolerance must be a number of percent (5 or 5%)";
    return false;
  }
  const auto index = static_cast<std::size_t>(*value);
  // A separate flag is needed because 0% is a valid tolerance: a stored 0 could not tell "given as
  // 0" from "not given".
  if (given[index]) {
    error = "the tolerance of " + std::string(analysis::ToleratedName(*value)) + " is given twice";
    return false;
  }
  given[index] = true;
  study.ToleranceOf(*value) = fraction;  // 0% leaves the value exact
  return true;
}

// Fills the study step by step: circuit, tolerances, law, runs, seed, threads. When it returns
// false, `error` holds the reason and the study may be partly filled.
bool ReadStudy(const Invocation& words, analysis::ToleranceStudy& study, std::string& error) {
  // Inline tolerances first: "R=100±5%" is "R=100" with 5% on R.
  std::vector<std::string> operands;
  std::vector<std::pair<std::string, std::string>> inline_;
  for (const std::string& word : words.Operands()) {
    // "R=100±5%" becomes the operand "R=100" and the pair "R", "5%". The tolerances wait in
    // `inline_` until the circuit has been read.
    const std::size_t at = word.find(kPlusMinus);
    if (at == std::string::npos) {
      operands.push_back(word);
      continue;
    }
    const std::string name = word.substr(0, word.find('='));
    operands.push_back(word.substr(0, at));
    // The sign takes two bytes in UTF-8, so its own size is skipped and not a single character.
    inline_.push_back({name, word.substr(at + kPlusMinus.size())});
  }
  const auto circuit = ReadCircuit(operands, true, error);
  if (!circuit) return false;
  study.kind = circuit->kind;
  study.nominal = circuit->parts;
  // Shared by both loops below, so R=100±5% together with --tol R=2 is refused as given twice.
  std::array<bool, analysis::kToleratedCount> given{};
  for (const auto& [name, percent] : inline_) {
    if (!SetTolerance(study, given, name, percent, name + "=…" + std::string(kPlusMinus) + percent,
                      error)) {
      return false;
    }
  }
  for (const std::string& word : words.Values("--tol")) {
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) {
      error = "--tol " + word + ": NAME=PERCENT, such as R=5%";
      return false;
    }
    if (!SetTolerance(study, given, std::string_view(word).substr(0, equals),
                      std::string_view(word).substr(equals + 1), "--tol " + word, error)) {
      return false;
    }
  }
  // A study with no tolerance at all would run the same circuit every time.
  if (inline_.empty() && !words.Has("--tol")) {
    error = "no value has a tolerance: give one inline (R=100" + std::string(kPlusMinus) +
            "5%) or with --tol NAME=PCT";
    return false;
  }
  study.law =
      words.Has("--normal") ? analysis::ToleranceLaw::Normal : analysis::ToleranceLaw::Uniform;
  study.runs = kDefaultRuns;
  if (words.Has("--runs") && !WholeNumber(words.Value("--runs"), 1, kMostRuns, study.runs)) {
    error = "--runs " + words.Value("--runs") + ": a whole number from 1 to " +
            std::to_string(kMostRuns);
    return false;
  }
  // The seed is fixed at 1 unless one is given, so repeating a command without --seed repeats the
  // seed.
  std::uint64_t seed = 1;
  // The upper bound excludes nothing by itself; a number too large for 64 bits is caught by
  // WholeNumber's overflow test.
  if (words.Has("--seed") && !WholeNumber(words.Value("--seed"), 0, UINT64_MAX, seed)) {
    error = "--seed " + words.Value("--seed") + ": a whole number from 0 to " +
            std::to_string(UINT64_MAX);
    return false;
  }
  study.seed = seed;
  // hardware_concurrency may return 0 when the count is unknown, and the study needs at least one
  // thread.
  std::uint64_t threads = std::max(1u, std::thread::hardware_concurrency());
  if (words.Has("--threads") && !WholeNumber(words.Value("--threads"), 1, kMostThreads, threads)) {
    error = "--threads " + words.Value("--threads") + ": a whole number from 1 to " +
            std::to_string(kMostThreads);
    return false;
  }
  study.threads = static_cast<unsigned>(threads);
  // This check comes last because it judges the study as a whole, with every field set.
  if (const auto why = analysis::RefusalOf(study)) {
    error = *why;
    return false;
  }
  return true;
}

// The file --svg names, opened before the study runs so that a path that
// cannot be written fails at once.
class SvgFile {
 public:
  explicit SvgFile(const std::string& path) : path_(path) {
    // O_TRUNC empties an existing file at this point, before the study has run.
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor_ < 0) throw WriteFailed(path + ": " + std::strerror(errno));
  }
  // Closes the file if WriteAll was never reached or failed while writing; after a completed
  // WriteAll the descriptor is -1 and nothing is left to do.
  ~SvgFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  // A copy would close the same descriptor a second time.
  SvgFile(const SvgFile&) = delete;
  SvgFile& operator=(const SvgFile&) = delete;

  // To be called once, since it closes the file at the end.
  void WriteAll(const std::string& document) {
    DescriptorSink sink(descriptor_);
    try {
      sink.Write(document);
      // Flushing inside the try block lets a failure that shows up only now carry the file's path
      // too.
      sink.Flush();
    } catch (const WriteFailed& failure) {
      throw WriteFailed(path_ + ": " + failure.what());
    }
    // A write error may be reported as late as close, so its result is checked. The descriptor is
    // cleared before the throw to keep the destructor from closing it again.
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (closed != 0) throw WriteFailed(path_ + ": " + std::strerror(errno));
  }

 private:
  std::string path_;
  int descriptor_ = -1;
};

}  // namespace

int ToleranceCommand(const Invocation& words, CommandIo& io) {
  std::string error;
  int digits = 0;
  if (!ReadDigits(words, digits, error)) return Refuse(io, words, error);
  analysis::ToleranceStudy study;
  if (!ReadStudy(words, study, error)) return Refuse(io, words, error);
  std::optional<analysis::QuantityId> plotted;
  if (words.Has("--plot")) {
    const std::string name = words.Value("--plot");
    plotted = analysis::QuantityOfName(name);
    if (!plotted || !analysis::Applies(study.kind, *plotted)) {
      return Refuse(io, words,
                    "--plot " + name + ": not a quantity of " +
                        std::string(analysis::KindName(study.kind)) +
                        " (name it by its symbol, such as F0, or its JSON key)");
    }
  }
  // From here on --svg implies a plotted quantity, which the uses of `*spread` below rely on.
  if (words.Has("--svg") && !plotted) {
    return Refuse(io, words, "--svg needs --plot QTY to name the quantity to draw");
  }
  // "--svg -" puts the document on standard output instead of the report.
  const bool svgToOutput = words.Has("--svg") && words.Value("--svg") == "-";
  std::optional<SvgFile> svg;
  // Opened after all the refusals above, so a refused command leaves the named file untouched.
  if (words.Has("--svg") && !svgToOutput) svg.emplace(words.Value("--svg"));
  const analysis::ToleranceResult result = analysis::RunTolerance(study);
  // Points into `result`, which must stay in place and unchanged until the last histogram is
  // drawn.
  const analysis::QuantitySpread* spread = nullptr;
  for (const analysis::QuantitySpread& s : result.quantities) {
    if (plotted && s.id == *plotted) spread = &s;
  }
  // Standard output gets one form, the first that applies: SVG, JSON, CSV, histogram, text. With
  // --json or --csv, --plot therefore draws nothing in the terminal.
  if (svgToOutput) {
    io.out.Write(HistogramSvg(study, *spread));
  } else if (words.Has("--json")) {
    WriteToleranceJson(study, result, io.out);
  } else if (words.Has("--csv")) {
    WriteToleranceCsv(study, result, io.out);
  } else if (spread) {
    io.out.Write(HistogramText(study, *spread, io.where.terminalWidth, io.where.colours));
  } else {
    WriteToleranceText(study, result, digits, static_cast<std::size_t>(io.where.terminalWidth),
                       io.out);
  }
  // The file is written in addition to the output above, and after it.
  if (svg) svg->WriteAll(HistogramSvg(study, *spread));
  return AnyRunFaulted(study, result) ? kSomeStepFaulted : kAllComputed;
}

}  // namespace keldrix::cli
