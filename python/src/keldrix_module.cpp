// keldrix._keldrix: the analysis room for Python. The values a caller
// gives are turned into the command line's NAME=VALUE words and read by
// the command line's own readers, so that a value means the same, and is
// refused with the same line, wherever it is typed; the numbers are then
// computed by the analysis room directly, with the interpreter's lock
// released, and handed back as Python objects and numpy arrays. The
// friendlier classes are in keldrix/__init__.py.
#include <pybind11/complex.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "analysis/circuit_analysis.h"
#include "analysis/design.h"
#include "analysis/engineering_text.h"
#include "analysis/engineering_value.h"
#include "analysis/frequency_sweep.h"
#include "analysis/streamed_percentiles.h"
#include "analysis/time_response.h"
#include "analysis/tolerance.h"
#include "chart/response_chart.h"
#include "chart/step_chart.h"
#include "chart/svg_chart.h"
#include "chart/tolerance_chart.h"
#include "cli/engineering/circuit_inputs.h"
#include "cli/engineering/solve_report.h"
#include "cli/engineering/study_inputs.h"

namespace py = pybind11;

namespace keldrix::python {
namespace {

using analysis::Kind;
using analysis::QuantityId;

// The length of the full row AnalyseValues fills, one place for each QuantityId. A sweep's own
// table is as wide as plan.columns, so the two widths are not interchangeable.
constexpr std::size_t kColumns = analysis::kQuantityCount;

// A Python value as the text after "NAME=": a string as it stands, a
// number as the shortest text that reads back to the same double (so the
// command line's reader gives exactly the float that was passed).
std::string ValueText(const py::handle& value) {
  // Text goes on untouched, so "4k7" reaches the reader exactly as typed and any refusal comes
  // from there.
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  // Python's bool is a kind of int and would convert to 1.0 or 0.0, so it has to be turned away
  // before the conversion below.
  if (py::isinstance<py::bool_>(value)) {
    throw py::type_error("a value is a number or a text such as \"4k7\", not True or False");
  }
  double number = 0;
  // Python's own float() conversion is used, so ints, numpy scalars and any object with __float__
  // are taken. Its failure is replaced by a line that names the type of the value given.
  try {
    number = py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>();
  } catch (const py::error_already_set&) {
    throw py::type_error("a value is a number or a text such as \"4k7\", not " +
                         std::string(py::str(py::type::handle_of(value).attr("__name__"))));
  }
  // The non-finite numbers are spelled out here and not judged: whether one is accepted is left to
  // whoever reads the word.
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
  return analysis::ShortestText(number);
}

// NAME=VALUE words from a dict, in the order the caller gave them.
std::vector<std::string> Words(const std::string& kind, const py::dict& values) {
  // The kind is always the first word, where the readers expect it, and the dict's entries follow.
  // With kind "series-rlc" and {"R": "4k7"} the words are "series-rlc" and "R=4k7". A key that is
  // not a string is entered as its str().
  std::vector<std::string> words{kind};
  for (const auto& [name, value] : values) {
    words.push_back(py::str(name).cast<std::string>() + "=" + ValueText(value));
  }
  return words;
}

// Raises ValueError in Python with the given line. Being [[noreturn]], it lets callers dereference
// an optional straight after testing it, and lets functions such as SpacingOf end on it without a
// return value.
[[noreturn]] void Refuse(const std::string& why) {
  throw py::value_error(why);
}

// No fault becomes None in Python through the optional, so a caller can test the fault without
// knowing a special word for "no fault".
std::optional<std::string> FaultText(analysis::Fault fault) {
  if (fault == analysis::Fault::None) return std::nullopt;
  return std::string(analysis::FaultName(fault));
}

// The values solved for, as the command line's report gives them: key ->
// (value, symbol, unit); the real parts' resistances where given.
py::dict InputsOf(Kind kind, const analysis::Components& parts, bool withFrequency) {
  // The keys and their order are those of cli::InputsOf. withFrequency is false for a circuit
  // switched on by a step, which has no frequency to show.
  py::dict inputs;
  for (const cli::InputEntry& input : cli::InputsOf(kind, parts, withFrequency)) {
    inputs[input.key] = py::make_tuple(input.value, input.symbol, input.unit);
  }
  return inputs;
}

// Every quantity the kind has: key -> (value or None, fault or None).
py::dict QuantitiesOf(const analysis::CircuitAnalysis& a) {
  py::dict quantities;
  for (const analysis::QuantityInfo& info : analysis::AllQuantities()) {
    const analysis::Quantity& q = a[info.id];
    // A quantity the circuit does not have is left out altogether, while one that exists but has
    // no number stays in with None and its fault. Callers can tell the two cases apart by whether
    // the key is present.
    if (!q.applies) continue;
    quantities[py::str(std::string(info.key))] =
        py::make_tuple(q.HasValue() ? py::object(py::float_(q.value)) : py::object(py::none()),
                       FaultText(q.fault));
  }
  return quantities;
}

// The values go through Words and the command line's reader, and everything returned is then taken
// from one analysis, so that the inputs, quantities and phasors of a result describe the same
// circuit.
py::dict Solve(const std::string& kind, const py::dict& values) {
  std::string error;
  const auto circuit = cli::ReadCircuit(Words(kind, values), true, error);
  if (!circuit) Refuse(error);
  const analysis::CircuitAnalysis a = analysis::Analyse(circuit->kind, circuit->parts);
  py::dict result;
  result["kind"] = std::string(analysis::KindName(a.kind));
  result["inputs"] = InputsOf(a.kind, a.parts, true);
  result["quantities"] = QuantitiesOf(a);
  result["power_factor_sense"] = std::string(analysis::SenseName(a.sense));
  result["damping_regime"] = a.regime
                                 ? py::object(py::str(std::string(analysis::RegimeName(*a.regime))))
                                 : py::object(py::none());
  result["impedance_complex"] = a.impedance;
  py::dict phasors;
  for (const analysis::QuantityInfo& info : analysis::AllQuantities()) {
    // Only quantities that yield a phasor get an entry, so a missing key means the quantity has
    // none.
    if (const auto phasor = a.Phasor(info.id)) phasors[py::str(std::string(info.key))] = *phasor;
  }
  result["phasors"] = phasors;
  return result;
}

// Turns the caller's letter into the swept value and refuses an unknown one, before any circuit is
// read.
analysis::Swept SweptOf(const std::string& letter) {
  const auto swept = analysis::SweptOfSymbol(letter);
  if (!swept) Refuse(letter + ": a sweep varies one of R, L, C, V, F, DCR, ESR or RS");
  return *swept;
}

// The circuit of a sweep: every value the kind has but the swept one.
cli::NamedCircuit SweptCircuit(const std::string& kind, const py::dict& values,
                               analysis::Swept swept) {
  const std::string letter(analysis::SweptSymbol(swept));
  // The given values are read with the swept letter named separately, so the reader knows which
  // value is absent on purpose. The result's parts therefore hold no meaningful swept value until
  // WithSwept puts one in.
  std::vector<std::string> words = Words(kind, values);
  std::string error;
  // An unknown kind name skips this branch and is left for the read below to refuse. The 1 added
  // here only completes the word; it is never used as a value of the sweep.
  if (const auto named = analysis::KindOfName(kind); named && !analysis::KindHas(*named, swept)) {
    // The reader names a part the kind lacks, as it would name a given one.
    words.push_back(letter + "=1");
    if (!cli::ReadSweptCircuit(words, "", error)) Refuse(error);
  }
  const auto circuit = cli::ReadSweptCircuit(words, letter, error);
  if (!circuit) Refuse(error);
  return *circuit;
}

// One end of a range, as a number or a text in the swept value's unit.
double RangeEnd(const char* which, const py::handle& end, analysis::Swept swept) {
  // `which` is the argument's name, "start" or "stop", and leads each refusal together with the
  // text as given, so the caller can see which end was wrong.
  const std::string text = ValueText(end);
  const analysis::EngineeringValue read =
      analysis::ParseEngineeringValue(text, analysis::SweptValueUnit(swept));
  if (!read.Read()) Refuse(std::string(which) + " " + text + ": " + read.refusal);
  // A successful read does not by itself mean a finite number, so this is checked separately
  // before the range is used to space points.
  if (!std::isfinite(read.value))
    Refuse(std::string(which) + " " + text + ": the ends must be finite");
  return read.value;
}

// A sweep to compute: the circuit, what is swept, the quantities wanted
// (the columns of its table, in report order) and the threads to use.
struct SweepTable {
  Kind kind{};
  analysis::Components parts;
  analysis::Swept swept{};
  // Empty when no ratio is asked for. RunSweep then passes null pointers for the gains and phases,
  // so nothing may write to them without testing this first.
  std::optional<QuantityId> transfer;
  // Position c here is column c of the table. The order is the caller's when quantities were
  // named, and that of AllQuantities otherwise.
  std::vector<QuantityId> columns;
  // An upper limit and not a promise: RunSweep starts fewer threads when there are too few points
  // to share out.
  unsigned threads = 1;
};

// What one thread found over its share of the points.
struct SweepShare {
  // A half-open span of point indices. The shares are consecutive and do not overlap, which is why
  // the threads can write to the same arrays without a lock.
  std::size_t begin = 0, end = 0;
  // SIZE_MAX stands for "none refused". A share stops at its first refused point, so this is the
  // lowest one within the share.
  std::size_t refused = SIZE_MAX;  // the first point out of range, if any
  std::string refusal;
  // Points where some wanted quantity has no number: their faults.
  std::vector<std::pair<std::size_t, std::vector<std::pair<QuantityId, analysis::Fault>>>> faulted;
  std::vector<std::pair<std::size_t, analysis::Fault>> transferFaults;
  // Kept as a flag because the exception itself cannot cross from a worker thread; RunSweep raises
  // it again after the join.
  bool outOfMemory = false;  // a list of faults could not grow
};

// Points [share.begin, share.end): each checked as the command line checks
// a circuit, its quantities into its row of `out`; Analyse in full only
// where a fault must be named or a transfer ratio taken.
void SweepPointsOf(const SweepTable& plan, const double* in, double* out, double* gains,
                   double* phases, SweepShare& share) {
  // Runs with the interpreter's lock released, so it works on plain memory and must not touch a
  // Python object. Point i owns the places from i * width on: with three columns, point 2 fills
  // out[6] to out[8].
  const std::size_t width = plan.columns.size();
  // Holds every quantity of one point, indexed by QuantityId, and is reused for the next. The loop
  // below picks the wanted columns out of it.
  std::array<double, kColumns> values{};
  for (std::size_t i = share.begin; i < share.end; ++i) {
    const analysis::Components parts = analysis::WithSwept(plan.parts, plan.swept, in[i]);
    if (auto why = analysis::RefusalOf(plan.kind, parts)) {
      // The share ends here and leaves its remaining rows unwritten. That is acceptable because
      // RunSweep raises on any refusal and never hands such a table back.
      share.refused = i;
      share.refusal = std::move(*why);
      return;
    }
    analysis::AnalyseValues(plan.kind, parts, values);
    double* row = out + i * width;
    bool anyFault = false;
    for (std::size_t c = 0; c < width; ++c) {
      // A real part's quantity where the swept resistance is 0 has no number.
      row[c] = analysis::Applies(plan.kind, parts, plan.columns[c])
                   ? values[static_cast<std::size_t>(plan.columns[c])]
                   : std::nan("");
      // NaN is the one sign that a column has no number. A row without any NaN gets no entry in
      // the list of faults.
      anyFault |= std::isnan(row[c]);
    }
    // The quick way out: a point with all its numbers and no ratio to take is finished, and the
    // costlier full analysis is skipped.
    if (!anyFault && !plan.transfer) continue;
    const analysis::CircuitAnalysis a = analysis::Analyse(plan.kind, parts);
    if (anyFault) {
      std::vector<std::pair<QuantityId, analysis::Fault>> faults;
      for (QuantityId id : plan.columns) {
        const analysis::Quantity& q = a[id];
        if (!q.applies) {
          faults.push_back({id, analysis::Fault::NoneExists});  // as the command line names it
        } else if (q.fault != analysis::Fault::None) {
          faults.push_back({id, q.fault});
        }
      }
      // One entry for the whole point, with every faulted column in it, so the result can be keyed
      // first by point and then by quantity.
      share.faulted.push_back({i, std::move(faults)});
    }
    if (plan.transfer) {
      const analysis::Transfer t = analysis::TransferOf(a, *plan.transfer);
      // Gain and phase are NaN together when the ratio has no value, and the reason is recorded
      // under the same point index.
      gains[i] = t.HasValue() ? t.decibels : std::nan("");
      phases[i] = t.HasValue() ? t.degrees : std::nan("");
      if (!t.HasValue()) share.transferFaults.push_back({i, t.fault});
    }
  }
}

// The same on a thread of its own, where an exception has nowhere to go:
// a failed allocation is kept, and raised once the threads are joined.
void SweepPoints(const SweepTable& plan, const double* in, double* out, double* gains,
                 double* phases, SweepShare& share) {
  // An exception that leaves a std::thread's function ends the process. The same holds if one
  // unwinds through RunSweep while started threads are still joinable, so the shares run on the
  // calling thread go through this wrapper too.
  try {
    SweepPointsOf(plan, in, out, gains, phases, share);
  } catch (const std::bad_alloc&) {
    share.outOfMemory = true;
  }
}

// Fewer points than this a thread each are not worth a thread's start.
constexpr std::size_t kPointsPerThread = 16384;

// Works in three stages: the arrays are allocated under the interpreter's lock, filled with it
// released, and described in Python objects with it held again. `values` must be one-dimensional,
// which SweepOver checks and SweepRange ensures by building the array itself.
py::dict RunSweep(const SweepTable& plan, py::array_t<double, py::array::c_style> values) {
  const auto n = static_cast<std::size_t>(values.shape(0));
  const std::size_t width = plan.columns.size();
  py::array_t<double> table({n, width});
  py::array_t<double> gain, phase;
  if (plan.transfer) {
    // Allocated only when a ratio is wanted; otherwise both stay empty and the pointers below are
    // null.
    gain = py::array_t<double>(n);
    phase = py::array_t<double>(n);
  }
  const double* in = values.data();
  double* out = table.mutable_data();
  double* gains = plan.transfer ? gain.mutable_data() : nullptr;
  double* phases = plan.transfer ? phase.mutable_data() : nullptr;
  // One thread for each full 16384 points, up to the number allowed. With 40000 points and 8
  // threads allowed, 40000 / 16384 gives 2; with 10000 points the quotient is 0 and is raised to
  // 1.
  const std::size_t threads =
      std::max<std::size_t>(1, std::min<std::size_t>(plan.threads, n / kPointsPerThread));
  std::vector<SweepShare> shares(threads);
  for (std::size_t t = 0; t < threads; ++t) {
    // Multiplying before dividing makes each share end exactly where the next begins. For 50000
    // points over 3 threads the bounds are 0, 16666, 33333 and 50000, so no point is lost or done
    // twice.
    shares[t].begin = n * t / threads;
    shares[t].end = n * (t + 1) / threads;
  }
  {
    // From here to the end of the block nothing may use the Python API. The array pointers were
    // taken beforehand, and the arrays stay alive because this function holds them.
    py::gil_scoped_release unlocked;
    std::vector<std::thread> started;
    // Declared outside the try so that it outlives a failed start and then names the first share
    // without a thread. Share 0 is left for the calling thread, so the count begins at 1.
    std::size_t t = 1;
    try {
      for (; t < threads; ++t) {
        // std::thread copies its arguments, so the plan and the share are passed as references;
        // otherwise the findings would land in a copy. `shares` must not be resized while threads
        // run, or those references would dangle.
        started.emplace_back(SweepPoints, std::cref(plan), in, out, gains, phases,
                             std::ref(shares[t]));
      }
    } catch (const std::system_error&) {
      // A thread the system will not start: its shares run here instead.
    }
    SweepPoints(plan, in, out, gains, phases, shares[0]);
    // When every thread has started, t equals `threads` and this loop does nothing.
    for (std::size_t rest = t; rest < threads; ++rest) {
      SweepPoints(plan, in, out, gains, phases, shares[rest]);
    }
    // Every thread is joined before the shares are read and before the lock is taken back, so all
    // rows are complete and visible from here on.
    for (std::thread& thread : started) thread.join();
  }
  // Memory is checked ahead of refusals, because a share that ran out of it stopped early and its
  // findings are incomplete. Python sees a MemoryError.
  for (const SweepShare& share : shares) {
    if (share.outOfMemory) throw std::bad_alloc();
  }
  // The shares are in point order and each holds its own first refusal, so the first one met is
  // the lowest refused index of the whole sweep, whatever thread finished first. The index in the
  // message counts from 0.
  for (const SweepShare& share : shares) {
    if (share.refused == SIZE_MAX) continue;
    const double at = in[share.refused];
    Refuse(std::string(analysis::SweptSymbol(plan.swept)) + "[" + std::to_string(share.refused) +
           "] = " + (std::isfinite(at) ? analysis::ShortestText(at) : "nan") + ": " +
           share.refusal);
  }
  py::dict result;
  result["kind"] = std::string(analysis::KindName(plan.kind));
  result["swept"] = std::string(analysis::SweptKey(plan.swept));
  result["unit"] = std::string(analysis::SweptUnit(plan.swept));
  result["inputs"] = [&] {
    py::dict inputs = InputsOf(plan.kind, plan.parts, true);
    // The swept value has no single input value, so its entry is taken out. Where the key was not
    // listed at all the deletion sets a KeyError, and the clear after it keeps that from surfacing
    // later as an unrelated failure.
    PyDict_DelItemString(inputs.ptr(), std::string(analysis::SweptKey(plan.swept)).c_str());
    PyErr_Clear();
    return inputs;
  }();
  result["values"] = values;
  result["table"] = table;
  // The names stand in the same order as the table's columns, so a caller can find a column by the
  // position of its key.
  py::list columns;
  for (QuantityId id : plan.columns) columns.append(std::string(analysis::InfoOf(id).key));
  result["columns"] = columns;
  // Keyed by point index, counted over the whole sweep and not within a share. Points without a
  // fault have no entry, so a sweep with every number present gives an empty dict.
  py::dict faults;
  for (const SweepShare& share : shares) {
    for (const auto& [point, list] : share.faulted) {
      py::dict named;
      for (const auto& [id, fault] : list) {
        named[py::str(std::string(analysis::InfoOf(id).key))] =
            std::string(analysis::FaultName(fault));
      }
      faults[py::int_(point)] = named;
    }
  }
  result["faults"] = faults;
  if (plan.transfer) {
    py::dict transfer;
    transfer["of"] = std::string(analysis::InfoOf(*plan.transfer).key);
    // Names the reference of the ratio: a series circuit compares a voltage drop with the source
    // voltage, and the other kinds compare a branch current with the total current.
    transfer["against"] = analysis::IsSeries(plan.kind) ? "sourceVoltage" : "totalCurrent";
    transfer["gain"] = gain;
    transfer["phase"] = phase;
    py::dict named;
    for (const SweepShare& share : shares) {
      for (const auto& [point, fault] : share.transferFaults) {
        named[py::int_(point)] = std::string(analysis::FaultName(fault));
      }
    }
    transfer["faults"] = named;
    result["transfer"] = transfer;
  }
  // The resonance figures stay the same over a sweep of the frequency or
  // the voltage: those of the circuit at its first point.
  if (n > 0 &&
      (plan.swept == analysis::Swept::Frequency || plan.swept == analysis::Swept::Voltage)) {
    // The plan's parts lack the swept value, so the first point's is filled in before the
    // analysis.
    const analysis::CircuitAnalysis a =
        analysis::Analyse(plan.kind, analysis::WithSwept(plan.parts, plan.swept, in[0]));
    py::dict figures;
    for (QuantityId id : analysis::kResonanceFigures) {
      const analysis::Quantity& q = a[id];
      if (!q.applies) continue;
      figures[py::str(std::string(analysis::InfoOf(id).key))] =
          py::make_tuple(q.HasValue() ? py::object(py::float_(q.value)) : py::object(py::none()),
                         FaultText(q.fault));
    }
    // The key is missing when the circuit has none of these figures, when there are no points, or
    // when something other than the frequency or the voltage is swept.
    if (figures.size() > 0) result["resonance"] = figures;
  }
  return result;
}

// Chooses the quantity whose ratio is taken; the ratio itself is computed per point by
// analysis::TransferOf. No name means no ratio, and a known quantity without a ratio for this kind
// is refused just like an unknown name.
std::optional<QuantityId> TransferOf(Kind kind, const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  const auto id = analysis::QuantityOfName(*name);
  if (id && analysis::HasTransfer(kind, *id)) return id;
  // The choices are gathered from the same HasTransfer test that refused the name, so the message
  // lists what would have been accepted for this kind.
  std::string choices;
  for (const analysis::QuantityInfo& info : analysis::AllQuantities()) {
    if (!analysis::HasTransfer(kind, info.id)) continue;
    if (!choices.empty()) choices += ' ';
    choices += info.symbol;
  }
  Refuse("transfer " + *name + ": one of " + choices + " for a " +
         std::string(analysis::KindName(kind)) +
         (analysis::IsSeries(kind) ? " circuit (a voltage drop, against the source voltage)"
                                   : " circuit (a branch current, against the total current)"));
}

// The names are matched exactly, including their case.
analysis::Spacing SpacingOf(const std::string& name) {
  if (name == "log" || name == "logarithmic") return analysis::Spacing::Logarithmic;
  if (name == "linear" || name == "lin") return analysis::Spacing::Linear;
  Refuse("spacing " + name + ": \"log\" or \"linear\"");
}

// The sweep's plan: the circuit read, the transfer ratio and the columns
// checked (the quantities named, or every one of the circuit's report).
SweepTable PlanOf(const std::string& kind, const py::dict& values, analysis::Swept swept,
                  const std::optional<std::string>& transfer,
                  const std::optional<std::vector<std::string>>& quantities,
                  std::optional<unsigned> threads) {
  // The circuit is read first because both the transfer ratio and the permitted columns depend on
  // its kind.
  const cli::NamedCircuit circuit = SweptCircuit(kind, values, swept);
  // The thread count of 1 is a placeholder, replaced at the end once the caller's number has been
  // checked.
  SweepTable plan{circuit.kind, circuit.parts, swept, TransferOf(circuit.kind, transfer), {}, 1};
  // A swept real part's resistance is not zero over the sweep: its
  // quantities are columns (none at a point where it is 0).
  const bool realPartSwept = swept == analysis::Swept::CoilResistance ||
                             swept == analysis::Swept::CapacitorResistance ||
                             swept == analysis::Swept::SourceResistance;
  // The 1 put in here serves only to ask which quantities apply; it stays out of the plan, whose
  // parts get the real values point by point.
  const analysis::Components seen =
      realPartSwept ? analysis::WithSwept(plan.parts, swept, 1) : plan.parts;
  if (quantities) {
    for (const std::string& name : *quantities) {
      const auto id = analysis::QuantityOfName(name);
      if (!id || !analysis::Applies(plan.kind, seen, *id)) {
        Refuse("quantities: \"" + name + "\" is not a quantity of this " +
               std::string(analysis::KindName(plan.kind)) + " circuit");
      }
      // Compared by id and not by spelling, so a quantity given once by its symbol and once by its
      // key counts as given twice.
      if (std::find(plan.columns.begin(), plan.columns.end(), *id) != plan.columns.end()) {
        Refuse("quantities: " + name + " is given twice");
      }
      plan.columns.push_back(*id);
    }
  } else {
    for (const analysis::QuantityInfo& info : analysis::AllQuantities()) {
      if (analysis::Applies(plan.kind, seen, info.id)) plan.columns.push_back(info.id);
    }
  }
  // An explicit 0 is refused, while leaving the number out means one thread for each hardware
  // thread. hardware_concurrency may return 0 when it cannot tell, hence the minimum of 1.
  if (threads && *threads == 0) Refuse("threads 0: a whole number from 1 up");
  plan.threads = threads ? *threads : std::max(1u, std::thread::hardware_concurrency());
  return plan;
}

py::dict SweepOver(const std::string& kind, const py::dict& values, const std::string& letter,
                   py::array_t<double, py::array::c_style | py::array::forcecast> points,
                   const std::optional<std::string>& transfer,
                   const std::optional<std::vector<std::string>>& quantities,
                   std::optional<unsigned> threads) {
  // Has to come before RunSweep, which reads only the first dimension. The argument's type already
  // converts lists and integer arrays to a contiguous array of doubles.
  if (points.ndim() != 1) Refuse("the swept values must be a one-dimensional array");
  const analysis::Swept swept = SweptOf(letter);
  return RunSweep(PlanOf(kind, values, swept, transfer, quantities, threads), points);
}

py::dict SweepRange(const std::string& kind, const py::dict& values, const std::string& letter,
                    const py::handle& start, const py::handle& stop, long points,
                    const std::string& spacing, const std::optional<std::string>& transfer,
                    const std::optional<std::vector<std::string>>& quantities,
                    std::optional<unsigned> threads) {
  const analysis::Swept swept = SweptOf(letter);
  // Made before the ends of the range are read, so a fault in the circuit or the quantities is
  // reported ahead of one in the range.
  const SweepTable plan = PlanOf(kind, values, swept, transfer, quantities, threads);
  analysis::SweepRange range;
  range.from = RangeEnd("start", start, swept);
  range.to = RangeEnd("stop", stop, swept);
  range.spacing = SpacingOf(spacing);
  // The upper limit is 2147483647, the largest value the int in SweepRange can hold, so the cast
  // below cannot change the number.
  if (points < 2 || points > (1L << 31) - 1) {
    Refuse("points " + std::to_string(points) + ": a whole number from 2 up");
  }
  range.points = static_cast<int>(points);
  // Called once the ends, the spacing and the point count are all set, since it judges the range
  // as a whole.
  if (const auto refusal = analysis::RangeRefusal(swept, range)) Refuse(*refusal);
  py::array_t<double> at(static_cast<py::ssize_t>(points));
  double* data = at.mutable_data();
  // Each value is computed from the range and its index alone, so none depends on the one before
  // it.
  for (int i = 0; i < range.points; ++i) data[i] = analysis::SweptValueAt(range, i);
  return RunSweep(plan, at);
}

// Unlike in SweepRange, the ends are plain numbers here and do not pass through RangeEnd, so
// RangeRefusal is the check on them.
std::string SweepSvg(const std::string& kind, const py::dict& values, const std::string& letter,
                     double from, double to, const std::string& spacing,
                     const std::optional<std::string>& transfer) {
  const analysis::Swept swept = SweptOf(letter);
  const cli::NamedCircuit circuit = SweptCircuit(kind, values, swept);
  cli::ChartRequest chart{circuit.kind, circuit.parts, swept, from, to, SpacingOf(spacing), {}};
  chart.bode = TransferOf(circuit.kind, transfer);
  // A chart request has no point count of its own; 2, the fewest a sweep accepts, completes the
  // range so that its ends and spacing can be checked.
  if (const auto refusal = analysis::RangeRefusal(swept, {from, to, 2, chart.spacing})) {
    Refuse(*refusal);
  }
  bool faulted = false;
  // Everything that can be refused has been by now. The lock is taken back as the function
  // returns, before pybind11 turns the text into a Python string.
  py::gil_scoped_release unlocked;
  return cli::ChartSvg(chart, faulted);
}

// A tolerance study and what it found; the runs' values on request.
class Study {
 public:
  // What was asked for. Runs and HistogramSvg work from it again later, so it has to stay as it
  // was when `result` was computed; Python is given read-only properties for its values.
  analysis::ToleranceStudy study;
  analysis::ToleranceResult result;
  // Fixes the row order of Runs and is what the `columns` property reports, so the two agree.
  std::vector<QuantityId> columns;

  py::list Spreads() const {
    py::list spreads;
    for (const analysis::QuantitySpread& s : result.quantities) {
      py::dict d;
      d["key"] = std::string(analysis::InfoOf(s.id).key);
      d["nominal"] = s.nominal;
      d["with_value"] = s.withValue;
      // With no run giving a value there is nothing to put in order, so None is returned in place
      // of the order figures.
      d["order"] = s.withValue > 0 ? py::object(py::cast(analysis::InOrder(s.order)))
                                   : py::object(py::none());
      d["corner_lowest"] = s.cornerLowest;
      d["corner_highest"] = s.cornerHighest;
      // An unbounded end is given as None, but so is an end for which no value was found.
      // "worst_unbounded" below is what tells them apart.
      d["worst_lowest"] = s.worstLowestUnbounded ? std::nullopt : s.worstLowest;
      d["worst_highest"] = s.worstHighestUnbounded ? std::nullopt : s.worstHighest;
      // Which end of the worst case has no bound: "lowest", "highest", "both".
      std::optional<std::string> unbounded;
      if (s.worstLowestUnbounded && s.worstHighestUnbounded) {
        unbounded = "both";
      } else if (s.worstLowestUnbounded) {
        unbounded = "lowest";
      } else if (s.worstHighestUnbounded) {
        unbounded = "highest";
      }
      d["worst_unbounded"] = unbounded;
      spreads.append(d);
    }
    return spreads;
  }

  // The runs as one array of (quantities, runs): row c is the quantity
  // columns[c] over every run, in run order, filled in place.
  py::array_t<double> Runs() const {
    const std::size_t rows = columns.size();
    const std::size_t runs = study.runs;
    // The runs are computed anew on each call and held in full, eight bytes a value: 20 quantities
    // over a million runs take 160 MB.
    py::array_t<double> values({rows, runs});
    double* out = values.mutable_data();
    {
      py::gil_scoped_release unlocked;
      constexpr std::uint64_t kChunk = 4096;
      // Each run number belongs to one chunk, and a run writes only its own place in every row, so
      // the chunks may finish in any order without changing the array.
      analysis::ForEachChunk(runs, kChunk, study.threads,
                             [&](unsigned, std::uint64_t first, std::uint64_t count) {
                               for (std::uint64_t r = first; r < first + count; ++r) {
                                 // The stride is the number of runs, so quantity c of run r lands
                                 // at out[c * runs + r]. With 1000 runs, quantity 2 of run 5 is at
                                 // place 2005.
                                 analysis::RunValues(study, columns, r, out + r, runs);
                               }
                             });
    }
    return values;
  }

  std::string HistogramSvg(const std::string& name) const {
    // An unknown name is not refused at once: it matches nothing in the loop and ends at the same
    // message as a quantity this study does not have.
    const auto id = analysis::QuantityOfName(name);
    for (const analysis::QuantitySpread& s : result.quantities) {
      if (id && s.id == *id) {
        py::gil_scoped_release unlocked;
        return cli::HistogramSvg(study, s);
      }
    }
    Refuse(name + ": not a quantity of " + std::string(analysis::KindName(study.kind)) +
           " (name it by its symbol, such as F0, or its JSON key)");
  }
};

Study Tolerance(const std::string& kind, const py::dict& values, const py::dict& tolerances,
                const std::string& law, long long runs, std::uint64_t seed,
                std::optional<unsigned> threads) {
  Study s;
  // The tolerances are percentages written as words of their own, such as "R=5", and kept apart
  // from the circuit's words because both use the same names.
  std::vector<std::string> tolWords;
  for (const auto& [name, percent] : tolerances) {
    tolWords.push_back(py::str(name).cast<std::string>() + "=" + ValueText(percent));
  }
  std::string error;
  if (!cli::ReadStudyWords(Words(kind, values), tolWords, !tolWords.empty(), s.study, error)) {
    Refuse(error);
  }
  if (law == "uniform") {
    s.study.law = analysis::ToleranceLaw::Uniform;
  } else if (law == "normal") {
    s.study.law = analysis::ToleranceLaw::Normal;
  } else {
    Refuse("law " + law + ": \"uniform\" or \"normal\"");
  }
  // A negative count would wrap to an enormous unsigned one, so anything below 1 becomes 0 and is
  // left for RefusalOf to judge.
  s.study.runs = runs < 1 ? 0 : static_cast<std::uint64_t>(runs);
  s.study.seed = seed;
  s.study.threads = threads ? *threads : std::max(1u, std::thread::hardware_concurrency());
  if (s.study.threads < 1) Refuse("threads 0: a whole number from 1 up");
  // Looks at the study as a whole, so it comes after the law, runs, seed and threads are set and
  // before any run is computed.
  if (const auto why = analysis::RefusalOf(s.study)) Refuse(*why);
  s.columns = analysis::StudyColumns(s.study.kind);
  {
    py::gil_scoped_release unlocked;
    s.result = analysis::RunTolerance(s.study);
  }
  return s;
}

// Used for both the exact design and the one in standard values, so the two can be compared key by
// key.
py::dict Achieved(const std::vector<analysis::AchievedTarget>& targets) {
  py::dict achieved;
  for (const analysis::AchievedTarget& t : targets) {
    py::dict d;
    d["wanted"] = t.wanted;
    d["achieved"] = t.achieved;
    d["error_percent"] = t.errorPercent;
    achieved[py::str(std::string(analysis::InfoOf(t.target).key))] = d;
  }
  return achieved;
}

// Lists only the parts the kind has, so an unused field of Components never shows up as a value.
// The real parts' resistances are added by Design.
py::dict PartsOf(Kind kind, const analysis::Components& parts) {
  py::dict d;
  if (analysis::HasResistor(kind)) d["resistance"] = parts.resistance;
  if (analysis::HasInductor(kind)) d["inductance"] = parts.inductance;
  if (analysis::HasCapacitor(kind)) d["capacitance"] = parts.capacitance;
  return d;
}

py::dict Design(const std::string& kind, const py::dict& given,
                const std::optional<std::string>& series) {
  std::string error;
  const auto read = cli::ReadDesignWords(Words(kind, given), error);
  if (!read) Refuse(error);
  // The series name is read before the design is computed, so a wrong name is refused without that
  // work.
  std::optional<analysis::StandardSeries> standard;
  if (series) {
    standard = cli::ReadSeriesName(*series, error);
    if (!standard) Refuse(error);
  }
  const analysis::DesignOutcome outcome = analysis::DesignCircuit(read->kind, read->given);
  if (!outcome.design) Refuse(outcome.refusal);
  py::dict result;
  result["kind"] = std::string(analysis::KindName(read->kind));
  py::dict givenValues;
  for (const analysis::DesignInputInfo& info : analysis::AllDesignInputs()) {
    if (const auto value = read->given[info.input])
      givenValues[py::str(std::string(info.key))] = *value;
  }
  // The frequency belongs to the coil's quality factor and is reported only when QL was given.
  if (read->given[analysis::DesignInput::QL]) {
    givenValues["coilQualityFrequency"] = read->given.coilQualityAt;
  }
  result["given"] = givenValues;
  // The real parts given are among the parts, as the command line's JSON
  // has them (a coil given by QL with the DCR of its designed L).
  auto withRealParts = [&](const analysis::Components& parts) {
    py::dict d = PartsOf(read->kind, parts);
    using analysis::DesignInput;
    // Either way of describing the coil leads to a resistance: DCR gives it directly, and QL
    // through the designed inductance.
    if (read->given[DesignInput::DCR] || read->given[DesignInput::QL]) {
      d["coilResistance"] = parts.coilResistance;
    }
    if (read->given[DesignInput::ESR]) d["capacitorResistance"] = parts.capacitorResistance;
    if (read->given[DesignInput::RS]) d["sourceResistance"] = parts.sourceResistance;
    return d;
  };
  result["parts"] = withRealParts(outcome.design->parts);
  py::list designed;
  for (const analysis::DesignInputInfo& info : analysis::AllDesignInputs()) {
    // `found` is a set of bits, one for each input the design worked out; the loop lists them in
    // the order of AllDesignInputs.
    if (outcome.design->found & analysis::Bit(info.input)) designed.append(std::string(info.key));
  }
  result["designed"] = designed;
  result["frequency"] = outcome.design->parts.frequency;
  result["achieved"] =
      Achieved(analysis::AchievedTargets(read->kind, read->given, outcome.design->parts));
  if (standard) {
    const analysis::StandardDesign rounded =
        analysis::ChooseStandardValues(read->kind, read->given, *outcome.design, *standard);
    py::dict d;
    // The series is named here as the caller wrote it.
    d["series"] = *series;
    d["parts"] = withRealParts(rounded.parts);
    d["achieved"] = Achieved(rounded.achieved);
    result["standard"] = d;
  }
  return result;
}

// What a circuit does when its source is switched on: every quantity it
// has over time, and the figures of the curve.
analysis::TimeCircuit ReadTimeCircuit(const std::string& kind, const py::dict& values,
                                      const std::string& drive, double phase,
                                      double capacitorVoltage, double coilCurrent) {
  analysis::TimeCircuit circuit;
  if (drive == "step") {
    circuit.source.drive = analysis::Drive::Step;
  } else if (drive == "sine") {
    circuit.source.drive = analysis::Drive::Sine;
  } else {
    Refuse("drive " + drive + ": \"step\" or \"sine\"");
  }
  // Tells the reader whether a frequency belongs among the values: for a sine it does, for a step
  // it does not.
  const bool sine = circuit.source.drive == analysis::Drive::Sine;
  std::string error;
  const auto read = cli::ReadCircuit(Words(kind, values), sine, error);
  if (!read) {
    // Searching backwards from position 0 tests just the start of the text. A refusal that begins
    // with "F:" is replaced for a step by one that points to the sine drive; every other refusal
    // passes through unchanged.
    if (!sine && error.rfind("F:", 0) == 0) {
      Refuse("F: a step has no frequency (drive=\"sine\" switches on a sine at F)");
    }
    Refuse(error);
  }
  circuit.kind = read->kind;
  circuit.parts = read->parts;
  circuit.source.voltage = read->parts.voltage;
  circuit.source.frequency = read->parts.frequency;
  circuit.source.phaseDegrees = phase;
  // The order matters: the capacitor's voltage first, then the coil's current.
  circuit.initial = {capacitorVoltage, coilCurrent};
  if (const auto why = analysis::TimeRefusalOf(circuit)) Refuse(*why);
  return circuit;
}

// The quantity the step figures are read from: the one named, or the
// response's own.
analysis::TimeQuantity FiguresOf(const analysis::TimeResponse& response,
                                 const std::optional<std::string>& name) {
  if (!name) return response.Principal();
  const auto q = analysis::TimeQuantityOfName(*name);
  const auto& have = response.Quantities();
  // A name can be a valid time quantity and still be missing from this circuit's response, so both
  // are tested.
  if (q && std::find(have.begin(), have.end(), *q) != have.end()) return *q;
  // Each choice brings its own leading space, which is why "one of" in the message has none after
  // it.
  std::string choices;
  for (analysis::TimeQuantity h : have) {
    choices += ' ';
    choices += analysis::InfoOf(h).symbol;
  }
  Refuse("figures_of " + *name + ": one of" + choices);
}

py::dict SwitchOnResponse(
    const std::string& kind, const py::dict& values, const std::string& drive, double phase,
    double capacitorVoltage, double coilCurrent,
    const std::optional<py::array_t<double, py::array::c_style | py::array::forcecast>>& times,
    long points, double band, const std::optional<std::string>& figuresOf) {
  const analysis::TimeCircuit circuit =
      ReadTimeCircuit(kind, values, drive, phase, capacitorVoltage, coilCurrent);
  const bool frequencyGiven = circuit.source.drive == analysis::Drive::Sine;
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  if (!(band > 0 && band < 1)) Refuse("band: a fraction above 0 and below 1, such as 0.02");
  const analysis::TimeResponse response(circuit);
  const analysis::TimeQuantity of = FiguresOf(response, figuresOf);
  py::array_t<double> at;
  // Given times take precedence and `points` is then ignored. They need not be sorted or evenly
  // spaced, since each is evaluated by itself.
  if (times) {
    if (times->ndim() != 1) Refuse("the times must be a one-dimensional array");
    at = *times;
    const double* t = at.data();
    for (py::ssize_t i = 0; i < at.shape(0); ++i) {
      if (!(std::isfinite(t[i]) && t[i] >= 0)) {
        Refuse("t[" + std::to_string(i) +
               "] = " + (std::isfinite(t[i]) ? analysis::ShortestText(t[i]) : std::string("nan")) +
               ": the times are from 0 (the switch) up, finite");
      }
    }
  } else {
    // Fewer than two points would leave nothing to divide by in the spacing below.
    if (points < 2) Refuse("points " + std::to_string(points) + ": a whole number from 2 up");
    at = py::array_t<double>(points);
    double* t = at.mutable_data();
    const double end = response.DefaultEnd();
    // Spaced as the command line spaces --points from 0, the last exactly at the end.
    for (long i = 0; i < points; ++i) {
      // With 5 points to an end of 1 the times are 0, 0.25, 0.5, 0.75 and 1. The last is assigned
      // directly so that rounding in the product and quotient cannot move it off the end.
      t[i] = i == points - 1 ? end : end * static_cast<double>(i) / static_cast<double>(points - 1);
    }
  }
  const std::vector<analysis::TimeQuantity>& quantities = response.Quantities();
  const auto n = static_cast<std::size_t>(at.shape(0));
  py::array_t<double> curves({quantities.size(), n});
  analysis::TimeFigures figures;
  {
    const double* t = at.data();
    double* out = curves.mutable_data();
    py::gil_scoped_release unlocked;
    // Scratch space for the values of all quantities at one time, allocated once and reused.
    std::vector<double> point(quantities.size());
    for (std::size_t i = 0; i < n; ++i) {
      response.Values(t[i], point);
      // Values come one time at a time but are stored one quantity to a row, so value q at time i
      // goes to out[q * n + i]. With 501 times, the second quantity's row starts at place 501.
      for (std::size_t q = 0; q < quantities.size(); ++q) out[q * n + i] = point[q];
    }
    // Taken from the response itself and not from the sampled curves, so a coarse choice of times
    // does not alter the figures.
    figures = response.FiguresOf(of, band);
  }
  py::dict result;
  result["kind"] = std::string(analysis::KindName(circuit.kind));
  result["inputs"] = InputsOf(circuit.kind, circuit.parts, frequencyGiven);
  result["t"] = at;
  result["curves"] = curves;
  py::list keys;
  // In the order of the rows of `curves`, so entry q describes row q.
  for (analysis::TimeQuantity q : quantities) {
    const analysis::TimeQuantityInfo& info = analysis::InfoOf(q);
    keys.append(py::make_tuple(std::string(info.key), std::string(info.symbol),
                               std::string(info.unit), std::string(info.name)));
  }
  result["quantities"] = keys;
  py::dict f;
  f["of"] = std::string(analysis::InfoOf(figures.of).key);
  f["order"] = figures.order == analysis::ResponseOrder::None    ? "none"
               : figures.order == analysis::ResponseOrder::First ? "first"
                                                                 : "second";
  f["time_constant"] = figures.timeConstant;
  f["natural_frequency"] = figures.naturalFrequency;
  f["damping_ratio"] = figures.dampingRatio;
  f["damping_regime"] =
      figures.regime ? py::object(py::str(std::string(analysis::RegimeName(*figures.regime))))
                     : py::object(py::none());
  f["damped_frequency"] = figures.dampedFrequency;
  f["initial_value"] = figures.initialValue;
  f["final_value"] = figures.finalValue;
  f["overshoot_percent"] = figures.overshootPercent;
  f["peak_time"] = figures.peakTime;
  f["peak_value"] = figures.peakValue;
  f["rise_time"] = figures.riseTime;
  f["rise_start"] = figures.riseStart;
  f["rise_end"] = figures.riseEnd;
  f["settling_time"] = figures.settlingTime;
  f["band"] = figures.band;
  f["peak_inrush_current"] = figures.peakInrushCurrent;
  f["peak_inrush_time"] = figures.peakInrushTime;
  f["inrush_span"] = figures.inrushSpan;
  f["final_stored_energy"] = figures.finalStoredEnergy;
  result["figures"] = f;
  return result;
}

// The response's chart from the chart room, from `from` to `to` seconds:
// the figures' quantity and the current, or the one or two named.
std::string StepSvg(const std::string& kind, const py::dict& values, const std::string& drive,
                    double phase, double capacitorVoltage, double coilCurrent, double band,
                    const std::optional<std::string>& figuresOf, double from, double to,
                    const std::vector<std::string>& curves) {
  const analysis::TimeCircuit circuit =
      ReadTimeCircuit(kind, values, drive, phase, capacitorVoltage, coilCurrent);
  if (!(band > 0 && band < 1)) Refuse("band: a fraction above 0 and below 1, such as 0.02");
  // The finiteness test is needed on its own: an infinite `to` would pass both comparisons.
  if (!(std::isfinite(from) && std::isfinite(to) && from >= 0 && to > from)) {
    Refuse("a chart spans a time after 0 (the switch): from 0 or later to a later time");
  }
  const analysis::TimeResponse response(circuit);
  std::vector<analysis::TimeQuantity> drawn;
  // The names are checked by the same function as figures_of, so a quantity this circuit lacks is
  // refused with the list of its choices.
  for (const std::string& name : curves) drawn.push_back(FiguresOf(response, name));
  const analysis::TimeFigures figures = response.FiguresOf(FiguresOf(response, figuresOf), band);
  // The request keeps pointers to these locals, so they have to live until the chart is rendered
  // in the return statement.
  const cli::StepChartRequest request{&response, &circuit, &figures, from, to, drawn};
  py::gil_scoped_release unlocked;
  return cli::RenderSvg(cli::StepChart(request, cli::SvgPlotColumns(true)));
}

// Why a design of these names is refused whatever their values: a word the
// reader refuses, or a combination the design table does not have; None
// when the names make a well-posed design.
std::optional<std::string> DesignCombination(const std::string& kind,
                                             const std::vector<std::string>& names) {
  std::vector<std::string> words{kind};
  // The 1 only makes each name a complete word; the answer depends on which names are present, not
  // on their values.
  for (const std::string& name : names) words.push_back(name + "=1");
  std::string error;
  const auto read = cli::ReadDesignWords(words, error);
  if (!read) return error;
  const analysis::DesignInputSet set = read->given.Set();
  for (const analysis::WellPosedDesign& design : analysis::WellPosedDesigns()) {
    // The sets must be equal. A combination with one name too many is therefore not accepted as a
    // match for the smaller design inside it.
    if (design.kind == read->kind && design.given == set) return std::nullopt;
  }
  return analysis::NotWellPosed(read->kind, set);
}

// An unknown name gives None and raises nothing, so a caller can use this to test whether a name
// is a design input.
std::optional<std::string> DesignKey(const std::string& name) {
  const auto input = analysis::DesignInputOfName(name);
  if (!input) return std::nullopt;
  return std::string(analysis::InfoOf(*input).key);
}

// Quantity names as the command line takes them ("XL", "totalCurrent"),
// and their key, symbol, unit and words.
py::list QuantityTable() {
  // The last member of each tuple is the quantity's numeric id.
  py::list table;
  for (const analysis::QuantityInfo& info : analysis::AllQuantities()) {
    table.append(py::make_tuple(std::string(info.key), std::string(info.symbol),
                                std::string(info.unit), std::string(info.name),
                                static_cast<int>(info.id)));
  }
  return table;
}

// Accepts any spelling QuantityOfName knows and gives back the key; None means the name is
// unknown.
std::optional<std::string> QuantityKey(const std::string& name) {
  const auto id = analysis::QuantityOfName(name);
  if (!id) return std::nullopt;
  return std::string(analysis::InfoOf(*id).key);
}

py::list KindNames() {
  py::list names;
  for (Kind kind : analysis::kAllKinds) names.append(std::string(analysis::KindName(kind)));
  return names;
}

// Unknown names give False instead of an error. The question is put for the kind alone, without
// parts, whereas PlanOf also takes the circuit's real parts into account.
bool Applies(const std::string& kind, const std::string& key) {
  const auto k = analysis::KindOfName(kind);
  const auto id = analysis::QuantityOfName(key);
  return k && id && analysis::Applies(*k, *id);
}

double ReadValue(const std::string& text, const std::string& unit) {
  // Unit names are matched exactly, so "F" is the farad and "" a pure number. The unit found
  // decides how the text is read.
  static const std::pair<const char*, analysis::Unit> kUnits[] = {
      {"ohm", analysis::Unit::Ohm},    {"H", analysis::Unit::Henry},  {"F", analysis::Unit::Farad},
      {"V", analysis::Unit::Volt},     {"A", analysis::Unit::Ampere}, {"Hz", analysis::Unit::Hertz},
      {"deg", analysis::Unit::Degree}, {"", analysis::Unit::None}};
  for (const auto& [name, u] : kUnits) {
    if (unit == name) {
      const analysis::EngineeringValue read = analysis::ParseEngineeringValue(text, u);
      if (!read.Read()) Refuse(text + ": " + read.refusal);
      return read.value;
    }
  }
  Refuse("unit " + unit + ": one of ohm H F V A Hz deg, or \"\" for a pure number");
}

}  // namespace
}  // namespace keldrix::python

// The name must agree with the extension's file name, since Python looks for an initialiser of
// that name on import. Exceptions thrown by the functions below are turned into Python ones by
// pybind11.
PYBIND11_MODULE(_keldrix, m) {
  using namespace keldrix::python;
  m.doc() = "The analysis room of KELDRIX; use the keldrix package, which wraps it.";
  m.def("solve", &Solve, py::arg("kind"), py::arg("values"));
  // Optional arguments default to None, which arrives in C++ as an empty std::optional.
  m.def("sweep_over", &SweepOver, py::arg("kind"), py::arg("values"), py::arg("swept"),
        py::arg("points"), py::arg("transfer") = py::none(), py::arg("quantities") = py::none(),
        py::arg("threads") = py::none());
  m.def("sweep_range", &SweepRange, py::arg("kind"), py::arg("values"), py::arg("swept"),
        py::arg("start"), py::arg("stop"), py::arg("points"), py::arg("spacing"),
        py::arg("transfer") = py::none(), py::arg("quantities") = py::none(),
        py::arg("threads") = py::none());
  m.def("sweep_svg", &SweepSvg, py::arg("kind"), py::arg("values"), py::arg("swept"),
        py::arg("start"), py::arg("stop"), py::arg("spacing"), py::arg("transfer") = py::none());
  // No constructor is bound, so Python obtains a Study only from tolerance(), with its result
  // already computed.
  py::class_<Study>(m, "Study")
      .def("spreads", &Study::Spreads)
      .def("runs", &Study::Runs)
      .def("histogram_svg", &Study::HistogramSvg, py::arg("quantity"))
      .def_property_readonly("columns",
                             [](const Study& s) {
                               std::vector<std::string> keys;
                               for (auto id : s.columns) {
                                 keys.emplace_back(keldrix::analysis::InfoOf(id).key);
                               }
                               return keys;
                             })
      .def_property_readonly("corners", [](const Study& s) { return s.result.corners; })
      .def_property_readonly("passes", [](const Study& s) { return s.result.passes; })
      .def_property_readonly("runs_count", [](const Study& s) { return s.study.runs; })
      .def_property_readonly("seed", [](const Study& s) { return s.study.seed; })
      .def_property_readonly("threads", [](const Study& s) { return s.study.threads; })
      .def_property_readonly(
          "kind",
          [](const Study& s) { return std::string(keldrix::analysis::KindName(s.study.kind)); })
      .def_property_readonly("tolerances", [](const Study& s) {
        py::dict d;
        // The study keeps fractions, so they are multiplied by 100 to give back percentages: 0.05
        // becomes 5. Values with no tolerance are left out.
        for (std::size_t k = 0; k < keldrix::analysis::kToleratedCount; ++k) {
          if (s.study.tolerance[k] != 0) {
            d[py::str(std::string(keldrix::analysis::ToleratedName(
                static_cast<keldrix::analysis::ToleratedValue>(k))))] = s.study.tolerance[k] * 100;
          }
        }
        return d;
      });
  m.def("tolerance", &Tolerance, py::arg("kind"), py::arg("values"), py::arg("tolerances"),
        py::arg("law"), py::arg("runs"), py::arg("seed"), py::arg("threads") = py::none());
  // The default of 501 points applies when no times are given and splits the span into 500 equal
  // steps; the band of 0.02 is 2 percent.
  m.def("switch_on", &SwitchOnResponse, py::arg("kind"), py::arg("values"), py::arg("drive"),
        py::arg("phase"), py::arg("capacitor_voltage"), py::arg("coil_current"),
        py::arg("times") = py::none(), py::arg("points") = 501, py::arg("band") = 0.02,
        py::arg("figures_of") = py::none());
  // Nothing has a default here: figures_of may be None but must still be passed.
  m.def("step_svg", &StepSvg, py::arg("kind"), py::arg("values"), py::arg("drive"),
        py::arg("phase"), py::arg("capacitor_voltage"), py::arg("coil_current"), py::arg("band"),
        py::arg("figures_of"), py::arg("start"), py::arg("stop"), py::arg("curves"));
  m.def("design_combination", &DesignCombination, py::arg("kind"), py::arg("names"));
  m.def("design_key", &DesignKey, py::arg("name"));
  m.def("design", &Design, py::arg("kind"), py::arg("given"), py::arg("series") = py::none());
  m.def("quantity_table", &QuantityTable);
  m.def("quantity_key", &QuantityKey, py::arg("name"));
  m.def("kind_names", &KindNames);
  m.def("applies", &Applies, py::arg("kind"), py::arg("quantity"));
  m.def("read_value", &ReadValue, py::arg("text"), py::arg("unit") = "");
  // The formatter ValueText uses for numbers, so Python code can write a number just as the words
  // above carry it.
  m.def("shortest_text", &keldrix::analysis::ShortestText, py::arg("value"));
}
