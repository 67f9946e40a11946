// Designs with real parts. A series circuit's measured figures depend on
// its resistances only through their sum (the current is V/|RS + R + DCR
// + ESR + jX|, the impedance at the terminals R + DCR + ESR + jX), so its
// design is the ideal one with R standing for that sum: exact, and a
// target the resistances already overshoot is refused by the sum. A
// parallel circuit's resistances sit in different branches; its parts are
// found by a Newton search on the logarithms of the designed parts,
// started from the ideal design and checked on the measured figures. A
// coil given by its Q (QL) has a resistance that grows with its designed
// inductance, so it is searched for too.
#include "analysis/design_real_parts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace keldrix::analysis {
namespace {

using In = DesignInput;
using namespace design_set;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

double ValueOf(const DesignGiven& given, In input) {
  return given[input].value_or(0);
}

// Kinds with L and C have a Q of their own only through real parts'
// resistances: these rows exist only with them.
constexpr WellPosedDesign kLcWithLosses[] = {
    {Kind::SeriesLC, F0 | Q, L | C},
    {Kind::ParallelLC, F0 | Q, L | C},
};

}  // namespace

std::span<const WellPosedDesign> RealPartDesigns() {
  return kLcWithLosses;
}

namespace {

std::optional<WellPosedDesign> RowOf(Kind kind, DesignInputSet core) {
  for (const WellPosedDesign& row : WellPosedDesigns()) {
    if (row.kind == kind && row.given == core) return row;
  }
  for (const WellPosedDesign& row : kLcWithLosses) {
    if (row.kind == kind && row.given == core) return row;
  }
  return std::nullopt;
}

// The same design for ideal parts.
DesignGiven IdealOf(const DesignGiven& given) {
  DesignGiven ideal = given;
  for (In input : {In::DCR, In::ESR, In::RS, In::QL}) {
    ideal.values[static_cast<std::size_t>(input)].reset();
  }
  ideal.coilQualityAt = 0;
  return ideal;
}

// The parts with the real parts' resistances the kind has.
Components WithRealParts(Kind kind, const DesignGiven& given, Components parts) {
  parts.coilResistance = HasInductor(kind) ? CoilResistanceOf(given, parts.inductance) : 0;
  parts.capacitorResistance = HasCapacitor(kind) ? ValueOf(given, In::ESR) : 0;
  parts.sourceResistance = ValueOf(given, In::RS);
  return parts;
}

// The frequency a design is analysed at: F, else the resonance asked for,
// else the natural frequency or the corner.
void SetFrequency(Kind kind, const DesignGiven& given, Components& parts) {
  parts.voltage = 1;
  if (given[In::F]) {
    parts.frequency = *given[In::F];
  } else if (given[In::F0]) {
    parts.frequency = *given[In::F0];
  } else if (Resonates(kind)) {
    parts.frequency = ResonantFrequency(parts.inductance, parts.capacitance);
  } else {
    parts.frequency = *given[In::FC];
  }
}

// "DCR + ESR + RS": the real parts in a sum of resistances.
std::string NamesOf(Kind kind, const DesignGiven& given, bool withSource) {
  std::string names;
  auto add = [&](const char* name, bool present) {
    if (!present) return;
    if (!names.empty()) names += " + ";
    names += name;
  };
  add("DCR", HasInductor(kind) && (ValueOf(given, In::DCR) != 0 || given[In::QL]));
  add("ESR", HasCapacitor(kind) && ValueOf(given, In::ESR) != 0);
  add("RS", withSource && ValueOf(given, In::RS) != 0);
  return names;
}

// How far the parts miss each target: the logarithm of achieved/wanted,
// a phase's difference in radians; nothing where a figure has no value.
std::optional<std::vector<double>> MissesOf(Kind kind, const DesignGiven& given,
                                            const Components& parts) {
  std::vector<double> misses;
  for (const AchievedTarget& t : AchievedTargets(kind, given, parts)) {
    if (!std::isfinite(t.achieved)) return std::nullopt;
    if (t.target == In::PHASE) {
      misses.push_back((t.achieved - t.wanted) * (3.141592653589793238462643383279 / 180));
    } else {
      if (!(t.achieved > 0)) return std::nullopt;
      misses.push_back(std::log(t.achieved / t.wanted));
    }
  }
  return misses;
}

double Largest(const std::vector<double>& misses) {
  double largest = 0;
  for (double m : misses) largest = std::max(largest, std::abs(m));
  return largest;
}

// Solves a·x = b in place for n ≤ 3 by elimination with partial pivots.
bool Solve(std::array<std::array<double, 3>, 3> a, std::array<double, 3>& b, int n) {
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int row = col + 1; row < n; ++row) {
      if (std::abs(a[row][col]) > std::abs(a[pivot][col])) pivot = row;
    }
    if (!(std::abs(a[pivot][col]) > 1e-300) || !std::isfinite(a[pivot][col])) return false;
    std::swap(a[pivot], a[col]);
    std::swap(b[pivot], b[col]);
    for (int row = col + 1; row < n; ++row) {
      const double factor = a[row][col] / a[col][col];
      for (int k = col; k < n; ++k) a[row][k] -= factor * a[col][k];
      b[row] -= factor * b[col];
    }
  }
  for (int row = n - 1; row >= 0; --row) {
    for (int k = row + 1; k < n; ++k) b[row] -= a[row][k] * b[k];
    b[row] /= a[row][row];
  }
  return std::all_of(b.begin(), b.begin() + n, [](double v) { return std::isfinite(v); });
}

// The designed parts, R L C in that order, as the search's unknowns.
struct Unknowns {
  std::vector<double Components::*> parts;
};

Unknowns UnknownsOf(DesignInputSet found) {
  Unknowns u;
  if (found & R) u.parts.push_back(&Components::resistance);
  if (found & L) u.parts.push_back(&Components::inductance);
  if (found & C) u.parts.push_back(&Components::capacitance);
  return u;
}

// Newton's method on the logarithms of the designed parts, each step cut
// back until the largest miss shrinks. Returns the best parts found.
Components Search(Kind kind, const DesignGiven& given, Components start, DesignInputSet found) {
  const Unknowns u = UnknownsOf(found);
  const int n = static_cast<int>(u.parts.size());
  auto at = [&](const std::array<double, 3>& x) {
    Components p = start;
    for (int k = 0; k < n; ++k) p.*(u.parts[k]) = std::exp(x[k]);
    return WithRealParts(kind, given, p);
  };
  std::array<double, 3> x{};
  for (int k = 0; k < n; ++k) x[k] = std::log(start.*(u.parts[k]));
  auto misses = MissesOf(kind, given, at(x));
  if (!misses || static_cast<int>(misses->size()) != n) return at(x);
  constexpr double kStep = 1e-5;      // central differences in the logarithm
  constexpr double kEnough = 1e-14;   // below the figures' own rounding
  constexpr double kLongestStep = 3;  // a factor of e³ at most per step
  for (int iteration = 0; iteration < 80 && Largest(*misses) > kEnough; ++iteration) {
    std::array<std::array<double, 3>, 3> jacobian{};
    bool readable = true;
    for (int k = 0; k < n && readable; ++k) {
      std::array<double, 3> up = x, down = x;
      up[k] += kStep;
      down[k] -= kStep;
      const auto above = MissesOf(kind, given, at(up));
      const auto below = MissesOf(kind, given, at(down));
      if (!above || !below) {
        readable = false;
        break;
      }
      for (int row = 0; row < n; ++row) {
        jacobian[row][k] = ((*above)[row] - (*below)[row]) / (2 * kStep);
      }
    }
    std::array<double, 3> step{};
    for (int row = 0; row < n; ++row) step[row] = -(*misses)[row];
    if (!readable || !Solve(jacobian, step, n)) break;
    double longest = 0;
    for (int k = 0; k < n; ++k) longest = std::max(longest, std::abs(step[k]));
    double scale = longest > kLongestStep ? kLongestStep / longest : 1;
    bool moved = false;
    for (int cut = 0; cut < 40; ++cut, scale /= 2) {
      std::array<double, 3> next = x;
      for (int k = 0; k < n; ++k) next[k] += scale * step[k];
      const auto tried = MissesOf(kind, given, at(next));
      if (tried && Largest(*tried) < Largest(*misses)) {
        x = next;
        misses = tried;
        moved = true;
        break;
      }
    }
    if (!moved) break;
  }
  return at(x);
}

// The refusal of targets the parts found still miss, naming the nearest.
std::string Unreached(Kind kind, const DesignGiven& given, const Components& parts) {
  std::string text = "the real parts given put those targets out of reach";
  std::string nearest;
  for (const AchievedTarget& t : AchievedTargets(kind, given, parts)) {
    if (!nearest.empty()) nearest += ", ";
    nearest += std::string(InfoOf(t.target).name) + " = " +
               (std::isfinite(t.achieved) ? Number(t.achieved) : std::string("none"));
  }
  if (!nearest.empty()) text += " (the nearest parts found give " + nearest + ")";
  return text;
}

// A coil given by its Q limits the circuit's Q: no circuit with it
// reaches the coil's own Q at the resonance asked for.
std::optional<std::string> CoilTooPoor(Kind kind, const DesignGiven& given) {
  if (!given[In::QL] || !HasInductor(kind)) return std::nullopt;
  std::optional<double> f0 = given[In::F0], q = given[In::Q];
  if (given[In::BW]) {
    if (!f0 && q) f0 = *q * *given[In::BW];
    if (!q && f0) q = *f0 / *given[In::BW];
  }
  if (!f0 || !q) return std::nullopt;
  const double coilQ = *given[In::QL] * *f0 / given.coilQualityAt;
  if (coilQ > *q) return std::nullopt;
  return "the coil (QL = " + Number(*given[In::QL]) + " at " + Number(given.coilQualityAt) +
         " Hz) has a Q of only " + Number(coilQ) + " at F0 = " + Number(*f0) +
         " Hz: no circuit with it reaches Q = " + Number(*q) + ", which needs a coil of higher Q";
}

// The refusals that follow from what the real parts are, before any
// parts are designed.
std::optional<std::string> Impossible(Kind kind, const DesignGiven& given, DesignInputSet core) {
  const bool lossyCoil = HasInductor(kind) && (ValueOf(given, In::DCR) != 0 || given[In::QL]);
  const bool lossyCapacitor = HasCapacitor(kind) && ValueOf(given, In::ESR) != 0;
  const std::string kindName(KindName(kind));
  if (!IsRlc(kind) && Resonates(kind) && (core & (Z | PHASE)) && (lossyCoil || lossyCapacitor)) {
    return "with " + NamesOf(kind, given, false) + " the impedance of " + kindName +
           " has a resistive part of its own, so Z and PHASE at F over-determine L and C: "
           "give F0 with L or C (and Q for a design of its losses)";
  }
  if (!IsSeries(kind) && (core & FC) && (lossyCoil || lossyCapacitor)) {
    return "FC of " + kindName + " is where R equals the reactance, which " +
           NamesOf(kind, given, false) + " no longer gives: give Z and PHASE at F instead";
  }
  if (auto why = CoilTooPoor(kind, given)) return why;
  if (core == (F0 | Q) && !IsRlc(kind)) {
    if (!IsSeries(kind) && !lossyCoil && !lossyCapacitor) {
      return "RS is outside " + kindName + "'s tank and leaves its Q unbounded: a Q needs DCR, " +
             "ESR or QL";
    }
    const bool fixedLosses = ValueOf(given, In::DCR) != 0 || lossyCapacitor ||
                             (IsSeries(kind) && ValueOf(given, In::RS) != 0);
    if (!fixedLosses) {
      return "with no loss but the coil's Q, " + kindName +
             "'s Q follows from QL and F0 alone: give DCR instead of QL, or ESR" +
             (IsSeries(kind) ? " or RS" : "");
    }
  }
  return std::nullopt;
}

// Whether the parts meet every target to the design's tolerance.
bool Reached(Kind kind, const DesignGiven& given, const Components& parts) {
  const auto misses = MissesOf(kind, given, parts);
  return misses && Largest(*misses) <= kRealPartsDesignTolerance;
}

// The series kinds: the ideal design with R standing for the loop's (or
// the terminals') whole resistance.
DesignOutcome DesignSeries(Kind kind, const DesignGiven& given, const WellPosedDesign& row) {
  const bool atTerminals = (row.given & (Z | PHASE)) != 0;
  auto losses = [&](double inductance) {
    double sum = HasInductor(kind) ? CoilResistanceOf(given, inductance) : 0;
    if (HasCapacitor(kind)) sum += ValueOf(given, In::ESR);
    if (!atTerminals) sum += ValueOf(given, In::RS);
    return sum;
  };
  DesignGiven ideal = IdealOf(given);
  if (row.given == (F0 | Q)) {  // L and C: Q = ω0·L/(the loop's resistance)
    const double omega0 = kTwoPi * *given[In::F0], q = *given[In::Q];
    const double perHenry = given[In::QL] ? kTwoPi * given.coilQualityAt / *given[In::QL] : 0;
    const double fixed = losses(0);
    Components parts;
    parts.inductance = q * fixed / (omega0 - q * perHenry);
    parts.capacitance = 1 / (omega0 * omega0 * parts.inductance);
    parts = WithRealParts(kind, given, parts);
    SetFrequency(kind, given, parts);
    return {Design{parts, row.found}, ""};
  }
  if (row.found & R) {
    DesignOutcome outcome = DesignCircuit(kind, ideal);
    if (!outcome.design) return outcome;
    Components& parts = outcome.design->parts;
    const double whole = parts.resistance;
    const double sum = losses(parts.inductance);
    if (sum > whole) {
      return {std::nullopt, NamesOf(kind, given, !atTerminals) + " = " + Number(sum) +
                                " Ω already exceed the " + Number(whole) + " Ω " +
                                (atTerminals ? "resistive part of the impedance asked for"
                                             : "the targets allow in the whole loop") +
                                ": no R is left for them"};
    }
    parts.resistance = whole - sum;
    parts = WithRealParts(kind, given, parts);
    SetFrequency(kind, given, parts);
    return outcome;
  }
  // R (if the kind has one) is given: the ideal design sees R and the
  // losses together. A coil given by QL changes with L, and so the sum:
  // the L designed for the loss of an L is solved for its fixed point by
  // secant steps (one step where L follows the sum linearly).
  const double r = ValueOf(given, In::R);
  auto design = [&](double inductance) {
    if (HasResistor(kind)) ideal.Set(In::R, r + losses(inductance));
    return DesignCircuit(kind, ideal);
  };
  DesignOutcome outcome = design(ValueOf(given, In::L));
  if (!outcome.design) {
    // The ideal design's R stands for R and the losses: say so.
    const double sum = losses(ValueOf(given, In::L));
    if (HasResistor(kind) && sum > 0 && outcome.refusal.find("R = ") != std::string::npos) {
      outcome.refusal += " (R there is R + " + NamesOf(kind, given, !atTerminals) + " = " +
                         Number(r + sum) + " Ω)";
    }
    return outcome;
  }
  if (given[In::QL] && (row.found & L)) {
    auto gap = [&](double inductance, DesignOutcome& out) {
      out = design(inductance);
      return out.design ? out.design->parts.inductance - inductance
                        : std::numeric_limits<double>::quiet_NaN();
    };
    double before = outcome.design->parts.inductance;
    DesignOutcome at;
    double gapBefore = gap(before, at);
    double now = before + gapBefore;
    double gapNow = gap(now, outcome);
    for (int round = 0;
         round < 100 && std::isfinite(gapNow) && gapNow != 0 && gapNow != gapBefore && now > 0;
         ++round) {
      const double next = now - gapNow * (now - before) / (gapNow - gapBefore);
      before = now;
      gapBefore = gapNow;
      now = next;
      gapNow = gap(now, outcome);
    }
    if (!outcome.design) return outcome;
  }
  Components& parts = outcome.design->parts;
  if (HasResistor(kind)) parts.resistance = r;
  parts = WithRealParts(kind, given, parts);
  SetFrequency(kind, given, parts);
  if (given[In::QL] && !Reached(kind, given, parts)) {
    return {std::nullopt, Unreached(kind, given, parts)};
  }
  return outcome;
}

}  // namespace

double CoilResistanceOf(const DesignGiven& given, double inductance) {
  if (given[In::QL]) return kTwoPi * given.coilQualityAt * inductance / *given[In::QL];
  return ValueOf(given, In::DCR);
}

std::optional<std::string> RealPartsRefusal(Kind kind, const DesignGiven& given) {
  const std::string kindName(KindName(kind));
  if (given[In::DCR] && given[In::QL]) {
    return "DCR and QL both give the coil's resistance: give one of them";
  }
  for (In input : {In::DCR, In::ESR, In::RS, In::QL}) {
    const auto value = given[input];
    if (!value) continue;
    const std::string name(InfoOf(input).name);
    if ((input == In::DCR || input == In::QL) && !HasInductor(kind)) {
      return name + ": a " + kindName + " circuit has no coil";
    }
    if (input == In::ESR && !HasCapacitor(kind)) {
      return name + ": a " + kindName + " circuit has no capacitor";
    }
    if (!std::isfinite(*value)) return name + " must be finite";
    if (input == In::QL) {
      if (!(*value > 0)) return "QL: the coil's Q must be above zero";
      if (!(given.coilQualityAt > 0) || !std::isfinite(given.coilQualityAt)) {
        return "QL: the frequency of the coil's Q must be finite and above zero";
      }
    } else if (*value < 0) {
      return name + " must be at least zero";
    }
  }
  return std::nullopt;
}

bool HasRealPartsGiven(Kind kind, const DesignGiven& given) {
  return (HasInductor(kind) && (ValueOf(given, In::DCR) != 0 || given[In::QL])) ||
         (HasCapacitor(kind) && ValueOf(given, In::ESR) != 0) || ValueOf(given, In::RS) != 0;
}

DesignOutcome DesignWithRealParts(Kind kind, const DesignGiven& given) {
  const DesignInputSet core = given.Set() & ~RealParts;
  const auto row = RowOf(kind, core);
  if (!row) return {std::nullopt, NotWellPosed(kind, core)};
  for (In input : {In::F0, In::Q}) {
    if (row->given == (F0 | Q) && !IsRlc(kind) &&
        !(given[input] && *given[input] > 0 && std::isfinite(*given[input]))) {
      return {std::nullopt, std::string(InfoOf(input).name) + " must be above zero"};
    }
  }
  if (auto why = Impossible(kind, given, core)) return {std::nullopt, *why};
  if (IsSeries(kind)) return DesignSeries(kind, given, *row);
  // A parallel kind: from the ideal design, or for L and C alone from the
  // Q their losses give, 1/Q ≈ (DCR + ESR)/(ω0·L) for a high Q.
  Components start;
  if (row->given == (F0 | Q)) {
    const double omega0 = kTwoPi * *given[In::F0], q = *given[In::Q];
    const double perHenry = given[In::QL] ? kTwoPi * given.coilQualityAt / *given[In::QL] : 0;
    const double fixed = ValueOf(given, In::DCR) + ValueOf(given, In::ESR);
    start.inductance = q * fixed / (omega0 - q * perHenry);
    start.capacitance = 1 / (omega0 * omega0 * start.inductance);
  } else {
    const DesignOutcome ideal = DesignCircuit(kind, IdealOf(given));
    if (!ideal.design) return ideal;
    start = ideal.design->parts;
  }
  if (HasResistor(kind) && (row->found & R) && !(start.resistance > 0)) {
    return {std::nullopt, "no resistance gives that: a parallel circuit's R would be infinite"};
  }
  Components parts = Search(kind, given, start, row->found);
  SetFrequency(kind, given, parts);
  if (!Reached(kind, given, parts)) return {std::nullopt, Unreached(kind, given, parts)};
  return {Design{parts, row->found}, ""};
}

}  // namespace keldrix::analysis
