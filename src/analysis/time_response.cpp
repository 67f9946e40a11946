#include "analysis/time_response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>

#include "analysis/ignoring_case.h"

namespace keldrix::analysis {

namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.14159265358979323846264338327950288;
constexpr double kSqrt2 = 1.41421356237309504880168872420969808;

constexpr std::array<TimeQuantityInfo, 8> kTimeQuantities = {{
    {TimeQuantity::Current, "current", "I", "A", "current from the source"},
    {TimeQuantity::ResistorVoltage, "resistorVoltage", "VR", "V", "resistor voltage"},
    {TimeQuantity::InductorVoltage, "inductorVoltage", "VL", "V", "coil voltage"},
    {TimeQuantity::CapacitorVoltage, "capacitorVoltage", "VC", "V", "capacitor voltage"},
    {TimeQuantity::ResistorCurrent, "resistorCurrent", "IR", "A", "resistor current"},
    {TimeQuantity::InductorCurrent, "inductorCurrent", "IL", "A", "coil current"},
    {TimeQuantity::CapacitorCurrent, "capacitorCurrent", "IC", "A", "capacitor current"},
    {TimeQuantity::SourceVoltage, "sourceVoltage", "VS", "V", "source terminal voltage"},
}};

// sin of an angle in degrees, exactly 0 at whole multiples of 180° and ±1
// at the odd multiples of 90°: whether a sine switched on at 180° starts
// at zero decides whether a capacitor across the source sees an impulse.
double SinDegrees(double degrees) {
  double reduced = std::fmod(degrees, 360.0);
  if (reduced < 0) reduced += 360.0;
  if (reduced == 0 || reduced == 180) return 0;
  if (reduced == 90) return 1;
  if (reduced == 270) return -1;
  return std::sin(reduced * (kPi / 180));
}
double CosDegrees(double degrees) {
  return SinDegrees(degrees + 90);
}

// sinh(z)/z, without the 0/0 at z = 0.
Complex Sinhc(Complex z) {
  if (std::abs(z) < 1e-4) return 1.0 + z * z / 6.0;
  return std::sinh(z) / z;
}

// (e^{at} − e^{bt}) / (a − b): the response at t of a pole b to the input
// e^{at} switched on at 0. Written around the mid-point where a and b are
// close, so it stays exact as they meet (t·e^{at} at a = b: the driven
// resonance of a lossless circuit).
Complex ExpDifference(Complex a, Complex b, double t) {
  Complex half = (a - b) * (t / 2);
  if (std::abs(half) <= 1) return std::exp((a + b) * (t / 2)) * t * Sinhc(half);
  return (std::exp(a * t) - std::exp(b * t)) / (a - b);
}

// (e^z − 1)/z, without the 0/0 at z = 0.
double Phi1(double z) {
  if (z == 0) return 1;
  return std::expm1(z) / z;
}

enum class PairMode { Under, Critical, Over };

// The two-by-two exponential e^{At} = C(t)·I + S(t)·(A − σI), σ = tr A / 2.
// Underdamped: C = e^{σt} cos ωt, S = e^{σt} sin(ωt)/ω; critically damped:
// C = e^{σt}, S = t·e^{σt}; overdamped, with poles s1 ≥ s2: C and S from
// e^{s1 t} and e^{−2μt}, so that neither a huge cosh nor a tiny e^{σt}
// overflows where the time constants are far apart.
struct Pair {
  PairMode mode = PairMode::Critical;
  double sigma = 0;
  double omega = 0;  // Under: the damped frequency
  double mu = 0;     // Over: half the distance between the poles
  double s1 = 0;     // Over: the slower pole, det/s2 (no cancellation)
  double s2 = 0;     // Over: the faster pole
  double det = 0;

  void Coefficients(double t, double& c, double& s) const {
    c = s = 0;
    switch (mode) {
      case PairMode::Under: {
        double e = std::exp(sigma * t);
        c = e * std::cos(omega * t);
        s = e * std::sin(omega * t) / omega;
        return;
      }
      case PairMode::Critical: {
        double e = std::exp(sigma * t);
        c = e;
        s = t * e;
        return;
      }
      case PairMode::Over: {
        double e1 = std::exp(s1 * t);
        double m = -2 * mu * t;
        c = e1 * (1 + std::exp(m)) / 2;
        s = e1 * (-std::expm1(m)) / (2 * mu);
        return;
      }
    }
  }
  // The slowest decay rate, |Re| of the slower pole.
  double SlowRate() const { return mode == PairMode::Over ? -s1 : -sigma; }
  double FastRate() const { return mode == PairMode::Over ? -s2 : -sigma; }
};

Pair PairOf(const double a[2][2]) {
  Pair pair;
  pair.sigma = (a[0][0] + a[1][1]) / 2;
  pair.det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
  double h = (a[0][0] - a[1][1]) / 2;
  // The discriminant of the poles, σ² − det, from the half difference of
  // the diagonal: for a diagonal matrix it is exact.
  double mu2 = std::fma(h, h, a[0][1] * a[1][0]);
  if (mu2 < 0) {
    pair.mode = PairMode::Under;
    pair.omega = std::sqrt(-mu2);
  } else if (mu2 == 0) {
    pair.mode = PairMode::Critical;
  } else {
    pair.mode = PairMode::Over;
    pair.mu = std::sqrt(mu2);
    pair.s2 = pair.sigma - pair.mu;
    pair.s1 = pair.s2 == 0 ? pair.sigma + pair.mu : pair.det / pair.s2;
  }
  return pair;
}

// A curve y(t) = final + C(t)·p + S(t)·q for t ≥ 0, with its slope
// C(t)·dp + S(t)·dq: every step response of one quantity has this form.
// A single pole a is the critically damped form with σ = a and q = 0.
struct Transient {
  Pair pair;
  double final = 0;
  double p = 0, q = 0, dp = 0, dq = 0;

  double Value(double t) const {
    double c, s;
    pair.Coefficients(t, c, s);
    return final + c * p + s * q;
  }
  double Slope(double t) const {
    double c, s;
    pair.Coefficients(t, c, s);
    return c * dp + s * dq;
  }
  bool Constant() const { return dp == 0 && dq == 0; }

  // The k-th time after 0 (k = 0, 1, ...) where the slope is zero, or
  // nothing. Underdamped: every π/ω after the first; otherwise at most one.
  std::optional<double> Extremum(int k) const {
    if (Constant()) return std::nullopt;
    switch (pair.mode) {
      case PairMode::Under: {
        // dp·cos ωt + (dq/ω)·sin ωt = 0: tan ωt = −dp·ω/dq.
        double theta = std::atan2(-dp * pair.omega, dq);
        while (theta <= 0) theta += kPi;
        return (theta + k * kPi) / pair.omega;
      }
      case PairMode::Critical: {
        if (k > 0 || dq == 0) return std::nullopt;
        double t = -dp / dq;
        if (t > 0) return t;
        return std::nullopt;
      }
      case PairMode::Over: {
        // tanh μt = −dp·μ/dq; t = atanh(r)/μ written as (−dp/dq)·atanh(r)/r
        // so that it meets the critically damped −dp/dq as μ → 0.
        if (k > 0 || dq == 0) return std::nullopt;
        double r = -dp * pair.mu / dq;
        if (!(r > 0 && r < 1)) return std::nullopt;
        double ratio = r < 1e-8 ? 1 + r * r / 3 : std::atanh(r) / r;
        return (-dp / dq) * ratio;
      }
    }
    return std::nullopt;
  }
};

// The first t in [lo, hi] where rising(t) ≥ 0, rising being monotone
// there with rising(lo) < 0 ≤ rising(hi): halved down to adjacent doubles.
template <typename F>
double Bisect(F rising, double lo, double hi) {
  for (int i = 0; i < 2200; ++i) {
    double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    if (rising(mid) >= 0) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

// The step figures of one curve, normalised as r(t) = (y − y0)/(yf − y0).
class StepCurve {
 public:
  StepCurve(const Transient& curve, double y0) : y_(curve), y0_(y0), change_(curve.final - y0) {}

  double R(double t) const { return (y_.Value(t) - y0_) / change_; }

  // The bounds of the monotone stretches of r: 0, the extrema, +∞.
  std::optional<double> Bound(int k) const { return k == 0 ? 0.0 : y_.Extremum(k - 1); }

  // The first t ≥ 0 where r reaches `level` going up (direction +1) or
  // down (−1).
  std::optional<double> FirstCrossing(double level, int direction) const {
    auto f = [&](double t) { return direction * (R(t) - level); };
    if (f(0) >= 0) return 0.0;
    for (int k = 0; k < 100000; ++k) {
      std::optional<double> lo = Bound(k);
      std::optional<double> hi = Bound(k + 1);
      if (!hi) return CrossingToInfinity(f, *lo);
      if (f(*hi) >= 0) return Bisect(f, *lo, *hi);
    }
    return std::nullopt;
  }

  // The last time |r − 1| = band: when the curve stays inside the band.
  std::optional<double> Settling(double band) const {
    auto outside = [&](double t) { return std::abs(R(t) - 1) > band; };
    // The stretch [lo, hi] in which the curve enters the band for good.
    std::optional<double> lo, hi;
    if (y_.pair.mode == PairMode::Under) {
      double t0 = *y_.Extremum(0);
      double m0 = std::abs(R(t0) - 1);
      if (y_.pair.sigma >= 0) {
        // Lossless: it rings for ever at the same height.
        if (m0 > band) return std::nullopt;
        lo = 0.0;
        hi = t0;
      } else if (m0 <= band) {
        lo = 0.0;
        hi = t0;
      } else {
        // The heights of the extrema fall by e^{σπ/ω} from one to the next.
        double perStep = -y_.pair.sigma * kPi / y_.pair.omega;
        double k = std::floor(std::log(m0 / band) / perStep);
        if (!(k < 1e15)) return std::nullopt;
        auto K = static_cast<long long>(k);
        auto at = [&](long long j) { return t0 + static_cast<double>(j) * (kPi / y_.pair.omega); };
        while (K > 0 && !outside(at(K))) --K;
        while (outside(at(K + 1))) ++K;
        lo = at(K);
        hi = at(K + 1);
      }
    } else {
      std::optional<double> t1 = y_.Extremum(0);
      if (t1 && outside(*t1)) {
        lo = t1;
      } else {
        lo = 0.0;
        hi = t1;
      }
    }
    if (!outside(*lo)) return *lo;
    double side = R(*lo) > 1 ? 1 : -1;
    // Going from outside to inside: −side·(r − (1 + side·band)) rises.
    auto f = [&](double t) { return -side * (R(t) - (1 + side * band)); };
    if (!hi) return CrossingToInfinity(f, *lo);
    return Bisect(f, *lo, *hi);
  }

 private:
  // The crossing after the last extremum, where r tends monotonically to 1.
  template <typename F>
  std::optional<double> CrossingToInfinity(F f, double lo) const {
    double rate = y_.pair.SlowRate();
    double step = rate > 0 ? 1 / rate : 1;
    double hi = lo + step;
    for (int i = 0; i < 2000 && f(hi) < 0; ++i) {
      lo = hi;
      hi = lo + step;
      step *= 2;
    }
    if (f(hi) < 0) return std::nullopt;
    return Bisect(f, lo, hi);
  }

  const Transient& y_;
  double y0_;
  double change_;
};

}  // namespace

const TimeQuantityInfo& InfoOf(TimeQuantity id) {
  return kTimeQuantities[static_cast<std::size_t>(id)];
}

std::optional<TimeQuantity> TimeQuantityOfName(std::string_view name) {
  for (const TimeQuantityInfo& info : kTimeQuantities) {
    if (SameIgnoringCase(name, info.key) || SameIgnoringCase(name, info.symbol)) return info.id;
  }
  return std::nullopt;
}

std::optional<std::string> TimeRefusalOf(const TimeCircuit& circuit) {
  const Kind kind = circuit.kind;
  const Components& parts = circuit.parts;
  auto finite = [](double v) { return std::isfinite(v); };
  if (HasResistor(kind) && !(finite(parts.resistance) && parts.resistance >= 0)) {
    return "the resistance must be zero or above";
  }
  if (HasInductor(kind) && !(finite(parts.inductance) && parts.inductance > 0)) {
    return "the inductance must be above zero";
  }
  if (HasCapacitor(kind) && !(finite(parts.capacitance) && parts.capacitance > 0)) {
    return "the capacitance must be above zero";
  }
  if (!(finite(parts.sourceResistance) && parts.sourceResistance >= 0))
    return "the source resistance must be zero or above";
  if (!(finite(parts.coilResistance) && parts.coilResistance >= 0))
    return "the coil resistance must be zero or above";
  if (!(finite(parts.capacitorResistance) && parts.capacitorResistance >= 0))
    return "the ESR must be zero or above";
  const SwitchOn& source = circuit.source;
  if (!finite(source.voltage)) return "the voltage must be a finite number";
  if (source.drive == Drive::Sine) {
    if (!(finite(source.frequency) && source.frequency > 0))
      return "the frequency must be above zero";
    if (!finite(source.phaseDegrees)) return "the phase must be a finite number";
  }
  if (!finite(circuit.initial.capacitorVoltage) || !finite(circuit.initial.coilCurrent)) {
    return "the initial capacitor voltage and coil current must be finite numbers";
  }
  if (!IsSeries(kind) && HasResistor(kind) && parts.resistance == 0) {
    return "a resistance of zero in parallel shorts the source: give R above zero";
  }
  const bool idealSource = parts.sourceResistance == 0;
  // A capacitor reached from an ideal source through no resistance at all
  // must jump to the source's voltage at once: an impulse of current.
  bool bareCapacitor = false;
  if (HasCapacitor(kind) && parts.capacitorResistance == 0 && idealSource) {
    bareCapacitor = IsSeries(kind)
                        ? (!HasInductor(kind) && (!HasResistor(kind) || parts.resistance == 0) &&
                           parts.coilResistance == 0)
                        : true;
  }
  if (bareCapacitor) {
    double start = source.drive == Drive::Step
                       ? source.voltage
                       : kSqrt2 * source.voltage * SinDegrees(source.phaseDegrees);
    if (start != circuit.initial.capacitorVoltage) {
      return "a capacitor switched straight across an ideal source draws an impulse of current, "
             "which has no finite value: give the source a resistance (RS=) or the capacitor an "
             "ESR";
    }
  }
  // A coil reached from an ideal DC source through no resistance: its
  // current rises for ever.
  if (source.drive == Drive::Step && HasInductor(kind) && parts.coilResistance == 0 &&
      idealSource) {
    bool bareCoil = IsSeries(kind)
                        ? (!HasCapacitor(kind) && (!HasResistor(kind) || parts.resistance == 0))
                        : true;
    if (bareCoil && source.voltage != 0) {
      return "an ideal coil switched straight across an ideal DC source draws a current that rises "
             "without bound: give the source a resistance (RS=) or the coil one (DCR=)";
    }
  }
  return std::nullopt;
}

TimeResponse::TimeResponse(const TimeCircuit& circuit) : circuit_(circuit) {
  const Kind kind = circuit.kind;
  const Components& parts = circuit.parts;
  const bool hasR = HasResistor(kind), hasL = HasInductor(kind), hasC = HasCapacitor(kind);
  const double L = parts.inductance, C = parts.capacitance;
  const double R = hasR ? parts.resistance : 0;
  auto row = [&](TimeQuantity q) -> Row& { return rows_[static_cast<std::size_t>(q)]; };
  auto add = [&](TimeQuantity q) { quantities_.push_back(q); };

  if (hasL) coilState_ = n_++;
  if (IsSeries(kind)) {
    const double loop =
        R + parts.sourceResistance + parts.coilResistance + parts.capacitorResistance;
    if (hasC && (hasL || loop > 0)) capacitorState_ = n_++;
    // The loop current as a row.
    Row current;
    if (hasL) {
      current.c[coilState_] = 1;
    } else if (capacitorState_ >= 0) {
      current.c[capacitorState_] = -1 / loop;
      current.d = 1 / loop;
    } else {
      current.e = C;  // a bare capacitor follows the source: i = C·du/dt
    }
    auto scaled = [](const Row& r, double k) {
      Row out;
      out.c[0] = r.c[0] * k;
      out.c[1] = r.c[1] * k;
      out.d = r.d * k;
      out.e = r.e * k;
      return out;
    };
    if (hasL) {
      // L·di/dt = u − (loop resistance)·i − vC.
      a_[coilState_][coilState_] = -loop / L;
      if (capacitorState_ >= 0) a_[coilState_][capacitorState_] = -1 / L;
      b_[coilState_] = 1 / L;
      if (capacitorState_ >= 0) {
        a_[capacitorState_][coilState_] = 1 / C;
        coupled_ = true;
      }
    } else if (capacitorState_ >= 0) {
      a_[capacitorState_][capacitorState_] = -1 / (loop * C);
      b_[capacitorState_] = 1 / (loop * C);
    }
    row(TimeQuantity::Current) = current;
    add(TimeQuantity::Current);
    if (hasR) {
      row(TimeQuantity::ResistorVoltage) = scaled(current, R);
      add(TimeQuantity::ResistorVoltage);
    }
    if (hasL) {
      // The coil's terminals: u − (the rest of the loop's resistance)·i − vC.
      Row vl = scaled(current, -(loop - parts.coilResistance));
      vl.d += 1;
      if (capacitorState_ >= 0) vl.c[capacitorState_] -= 1;
      row(TimeQuantity::InductorVoltage) = vl;
      add(TimeQuantity::InductorVoltage);
    }
    if (hasC) {
      Row vc = scaled(current, parts.capacitorResistance);
      if (capacitorState_ >= 0) {
        vc.c[capacitorState_] += 1;
      } else {
        vc = Row{};
        vc.d = 1;
      }
      row(TimeQuantity::CapacitorVoltage) = vc;
      add(TimeQuantity::CapacitorVoltage);
    }
    if (parts.sourceResistance > 0) {
      Row vs = scaled(current, -parts.sourceResistance);
      vs.d += 1;
      row(TimeQuantity::SourceVoltage) = vs;
      add(TimeQuantity::SourceVoltage);
    }
  } else {
    // The node voltage v across the branches, as a row.
    Row node;
    const bool capacitorAtNode = hasC && parts.capacitorResistance == 0;
    if (hasC && (parts.capacitorResistance > 0 || parts.sourceResistance > 0))
      capacitorState_ = n_++;
    if (parts.sourceResistance == 0) {
      node.d = 1;
    } else if (capacitorAtNode) {
      node.c[capacitorState_] = 1;
    } else {
      // (u − v)/RS = v/R + iL + (v − vC)/ESR.
      const double gs = 1 / parts.sourceResistance, gr = hasR ? 1 / R : 0;
      const double gc = hasC ? 1 / parts.capacitorResistance : 0;
      const double total = gs + gr + gc;
      if (hasL) node.c[coilState_] = -1 / total;
      if (hasC) node.c[capacitorState_] = gc / total;
      node.d = gs / total;
    }
    auto combine = [](const Row& x, double kx, const Row& y, double ky) {
      Row out;
      for (int i = 0; i < 2; ++i) out.c[i] = x.c[i] * kx + y.c[i] * ky;
      out.d = x.d * kx + y.d * ky;
      out.e = x.e * kx + y.e * ky;
      return out;
    };
    Row coil;
    if (hasL) coil.c[coilState_] = 1;
    Row capacitorCurrent;
    if (hasC) {
      if (capacitorState_ < 0) {
        capacitorCurrent.e = C;  // a bare capacitor across an ideal source
      } else if (parts.capacitorResistance > 0) {
        Row vc;
        vc.c[capacitorState_] = 1;
        capacitorCurrent =
            combine(node, 1 / parts.capacitorResistance, vc, -1 / parts.capacitorResistance);
      } else {
        // The capacitor is the node: C·dv/dt = (u − v)/RS − v/R − iL.
        Row u;
        u.d = 1;
        capacitorCurrent = combine(combine(u, 1 / parts.sourceResistance, node,
                                           -1 / parts.sourceResistance - (hasR ? 1 / R : 0)),
                                   1, coil, -1);
      }
    }
    Row resistor = combine(node, hasR ? 1 / R : 0, node, 0);
    // The states' equations: L·diL/dt = v − RL·iL; C·dvC/dt = iC.
    auto set = [&](int state, const Row& rate) {
      for (int i = 0; i < n_; ++i) a_[state][i] = rate.c[i];
      b_[state] = rate.d;
    };
    if (hasL) set(coilState_, combine(node, 1 / L, coil, -parts.coilResistance / L));
    if (capacitorState_ >= 0)
      set(capacitorState_, combine(capacitorCurrent, 1 / C, capacitorCurrent, 0));
    coupled_ = n_ == 2 && (a_[0][1] != 0 || a_[1][0] != 0);

    Row current;
    if (parts.sourceResistance > 0) {
      Row u;
      u.d = 1;
      current = combine(u, 1 / parts.sourceResistance, node, -1 / parts.sourceResistance);
    } else {
      current = combine(combine(resistor, 1, coil, 1), 1, capacitorCurrent, 1);
    }
    row(TimeQuantity::Current) = current;
    add(TimeQuantity::Current);
    if (hasR) {
      row(TimeQuantity::ResistorCurrent) = resistor;
      add(TimeQuantity::ResistorCurrent);
    }
    if (hasL) {
      row(TimeQuantity::InductorCurrent) = coil;
      add(TimeQuantity::InductorCurrent);
    }
    if (hasC) {
      row(TimeQuantity::CapacitorCurrent) = capacitorCurrent;
      add(TimeQuantity::CapacitorCurrent);
      // The capacitor's terminals (its ESR included) are the node's.
      row(TimeQuantity::CapacitorVoltage) = node;
      add(TimeQuantity::CapacitorVoltage);
    }
    if (parts.sourceResistance > 0) {
      row(TimeQuantity::SourceVoltage) = node;
      add(TimeQuantity::SourceVoltage);
    }
  }
  if (coilState_ >= 0) x0_[coilState_] = circuit.initial.coilCurrent;
  if (capacitorState_ >= 0) x0_[capacitorState_] = circuit.initial.capacitorVoltage;

  // Where a step settles: A·x + B·V = 0.
  if (circuit.source.drive == Drive::Step) {
    const double v = circuit.source.voltage;
    if (n_ == 1) {
      xFinal_[0] = a_[0][0] != 0 ? -b_[0] * v / a_[0][0] : x0_[0];
    } else if (n_ == 2) {
      double det = a_[0][0] * a_[1][1] - a_[0][1] * a_[1][0];
      xFinal_[0] = -(a_[1][1] * b_[0] - a_[0][1] * b_[1]) * v / det;
      xFinal_[1] = -(a_[0][0] * b_[1] - a_[1][0] * b_[0]) * v / det;
    }
  }
  if (circuit.source.drive == Drive::Sine) {
    const SwitchOn& s = circuit.source;
    sine_.phaseSin = SinDegrees(s.phaseDegrees);
    sine_.phaseCos = CosDegrees(s.phaseDegrees);
    sine_.drive = kSqrt2 * s.voltage * Complex(sine_.phaseCos, sine_.phaseSin);
    const Pair pair = PairOf(a_);
    if (coupled_ && pair.mode != PairMode::Critical) {
      // e^{At}·B split onto the poles: P1 = (A − λ2 I)/(λ1 − λ2),
      // P2 = (A − λ1 I)/(λ2 − λ1).
      Complex l1, l2;
      if (pair.mode == PairMode::Under) {
        l1 = Complex(pair.sigma, pair.omega);
        l2 = Complex(pair.sigma, -pair.omega);
      } else {
        l1 = pair.s1;
        l2 = pair.s2;
      }
      for (int i = 0; i < 2; ++i) {
        sine_.onFirst[i] = (a_[i][0] * b_[0] + a_[i][1] * b_[1] - l2 * b_[i]) / (l1 - l2);
        sine_.onSecond[i] = (a_[i][0] * b_[0] + a_[i][1] * b_[1] - l1 * b_[i]) / (l2 - l1);
      }
    }
  }
}

double TimeResponse::Source(double t) const {
  const SwitchOn& s = circuit_.source;
  if (s.drive == Drive::Step) return s.voltage;
  double w = kTwoPi * s.frequency;
  // sin(ωt + φ) = sin ωt·cos φ + cos ωt·sin φ, with φ's sine exact at the
  // quarter turns.
  return kSqrt2 * s.voltage * (std::sin(w * t) * sine_.phaseCos + std::cos(w * t) * sine_.phaseSin);
}

double TimeResponse::SourceSlope(double t) const {
  const SwitchOn& s = circuit_.source;
  if (s.drive == Drive::Step) return 0;
  double w = kTwoPi * s.frequency;
  return kSqrt2 * s.voltage * w *
         (std::cos(w * t) * sine_.phaseCos - std::sin(w * t) * sine_.phaseSin);
}

// Source and SourceSlope with one sine and one cosine of ωt between them.
void TimeResponse::SourceAndSlope(double t, double& u, double& slope) const {
  const SwitchOn& s = circuit_.source;
  if (s.drive == Drive::Step) {
    u = s.voltage;
    slope = 0;
    return;
  }
  double w = kTwoPi * s.frequency;
  const double sine = std::sin(w * t), cosine = std::cos(w * t);
  u = kSqrt2 * s.voltage * (sine * sine_.phaseCos + cosine * sine_.phaseSin);
  slope = kSqrt2 * s.voltage * w * (cosine * sine_.phaseCos - sine * sine_.phaseSin);
}

void TimeResponse::States(double t, double x[2]) const {
  x[0] = x[1] = 0;
  const SwitchOn& s = circuit_.source;
  // The sine as Im(U·e^{jωt}), U = √2·V·e^{jφ}.
  const double w = kTwoPi * s.frequency;
  const Complex jw(0, w);
  const Complex u = sine_.drive;
  if (!coupled_) {
    for (int i = 0; i < n_; ++i) {
      const double a = a_[i][i];
      double free = x0_[i] * std::exp(a * t);
      if (s.drive == Drive::Step) {
        x[i] = free + b_[i] * s.voltage * t * Phi1(a * t);
      } else {
        x[i] = free + b_[i] * std::imag(u * ExpDifference(jw, a, t));
      }
    }
    return;
  }
  const Pair pair = PairOf(a_);
  double c, sc;
  pair.Coefficients(t, c, sc);
  // e^{At}·v = c·v + sc·(A − σI)·v.
  auto expApply = [&](const double v[2], double out[2]) {
    double m0 = (a_[0][0] - pair.sigma) * v[0] + a_[0][1] * v[1];
    double m1 = a_[1][0] * v[0] + (a_[1][1] - pair.sigma) * v[1];
    out[0] = c * v[0] + sc * m0;
    out[1] = c * v[1] + sc * m1;
  };
  if (s.drive == Drive::Step) {
    double w0[2] = {x0_[0] - xFinal_[0], x0_[1] - xFinal_[1]};
    double e[2];
    expApply(w0, e);
    x[0] = xFinal_[0] + e[0];
    x[1] = xFinal_[1] + e[1];
    return;
  }
  double free[2];
  expApply(x0_, free);
  const double discriminant = pair.mode == PairMode::Under  ? -pair.omega * pair.omega
                              : pair.mode == PairMode::Over ? pair.mu * pair.mu
                                                            : 0;
  if (std::abs(discriminant) >= 0.25 * pair.sigma * pair.sigma && pair.mode != PairMode::Critical) {
    // Poles apart: e^{At} split onto them, each driven through
    // ExpDifference, which stays exact when the drive meets a pole
    // (resonance of a lossless circuit, beats close to it).
    Complex l1, l2;
    if (pair.mode == PairMode::Under) {
      l1 = Complex(pair.sigma, pair.omega);
      l2 = Complex(pair.sigma, -pair.omega);
    } else {
      l1 = pair.s1;
      l2 = pair.s2;
    }
    Complex g1 = ExpDifference(jw, l1, t), g2 = ExpDifference(jw, l2, t);
    // Σ g_k·P_k·B, the shares P_k·B worked out in the constructor.
    for (int i = 0; i < 2; ++i) {
      x[i] = free[i] + std::imag(u * (g1 * sine_.onFirst[i] + g2 * sine_.onSecond[i]));
    }
    return;
  }
  // Poles close together, both far from jω: the steady state plus the
  // free response that takes the state from it to where it starts.
  Complex m00 = jw - a_[0][0], m01 = -a_[0][1], m10 = -a_[1][0], m11 = jw - a_[1][1];
  Complex det = m00 * m11 - m01 * m10;
  Complex h0 = (m11 * b_[0] - m01 * b_[1]) / det * u;
  Complex h1 = (m00 * b_[1] - m10 * b_[0]) / det * u;
  Complex rot = std::exp(jw * t);
  double start[2] = {x0_[0] - std::imag(h0), x0_[1] - std::imag(h1)};
  double e[2];
  expApply(start, e);
  x[0] = std::imag(h0 * rot) + e[0];
  x[1] = std::imag(h1 * rot) + e[1];
}

const TimeResponse::Row& TimeResponse::RowOf(TimeQuantity q) const {
  return rows_[static_cast<std::size_t>(q)];
}

double TimeResponse::Value(TimeQuantity q, double t) const {
  double x[2];
  States(t, x);
  const Row& r = RowOf(q);
  return r.c[0] * x[0] + r.c[1] * x[1] + r.d * Source(t) + r.e * SourceSlope(t);
}

void TimeResponse::Values(double t, std::span<double> out) const {
  double x[2];
  States(t, x);
  double u = 0, slope = 0;
  SourceAndSlope(t, u, slope);
  for (std::size_t k = 0; k < quantities_.size() && k < out.size(); ++k) {
    const Row& r = RowOf(quantities_[k]);
    out[k] = r.c[0] * x[0] + r.c[1] * x[1] + r.d * u + r.e * slope;
  }
}

double TimeResponse::Slope(TimeQuantity q, double t) const {
  double x[2];
  States(t, x);
  const double u = Source(t);
  double dx[2] = {0, 0};
  for (int i = 0; i < n_; ++i) dx[i] = a_[i][0] * x[0] + a_[i][1] * x[1] + b_[i] * u;
  const Row& r = RowOf(q);
  double second = 0;  // u''
  if (circuit_.source.drive == Drive::Sine) {
    double w = kTwoPi * circuit_.source.frequency;
    second = -w * w * u;
  }
  return r.c[0] * dx[0] + r.c[1] * dx[1] + r.d * SourceSlope(t) + r.e * second;
}

TimeQuantity TimeResponse::Principal() const {
  const Kind kind = circuit_.kind;
  if (IsSeries(kind))
    return HasCapacitor(kind) ? TimeQuantity::CapacitorVoltage : TimeQuantity::Current;
  return HasInductor(kind) ? TimeQuantity::InductorCurrent : TimeQuantity::CapacitorVoltage;
}

TimeFigures TimeResponse::Figures(double band) const {
  return FiguresOf(Principal(), band);
}

namespace {

// The step response of one row as a Transient: y − yf = c·e^{At}·(x0 − xf).
Transient TransientOf(const TimeResponse::Row& row, int n, bool coupled, const double a[2][2],
                      const double x0[2], const double xf[2], double v) {
  Transient y;
  y.final = row.c[0] * xf[0] + row.c[1] * xf[1] + row.d * v;
  double w[2] = {x0[0] - xf[0], x0[1] - xf[1]};
  int used[2];
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (row.c[i] != 0) used[count++] = i;
  }
  if (count == 0) return y;  // a jump at 0, nothing after
  if (count == 1 && !coupled) {
    int i = used[0];
    y.pair.mode = PairMode::Critical;
    y.pair.sigma = a[i][i];
    y.p = row.c[i] * w[i];
    y.dp = a[i][i] * y.p;
    return y;
  }
  y.pair = PairOf(a);
  const double s = y.pair.sigma;
  auto shifted = [&](const double v_[2], double out[2]) {  // (A − σI)·v
    out[0] = (a[0][0] - s) * v_[0] + a[0][1] * v_[1];
    out[1] = a[1][0] * v_[0] + (a[1][1] - s) * v_[1];
  };
  auto dot = [&](const double v_[2]) { return row.c[0] * v_[0] + row.c[1] * v_[1]; };
  double aw[2] = {a[0][0] * w[0] + a[0][1] * w[1], a[1][0] * w[0] + a[1][1] * w[1]};
  double sw[2], saw[2];
  shifted(w, sw);
  shifted(aw, saw);
  y.p = dot(w);
  y.q = dot(sw);
  y.dp = dot(aw);
  y.dq = dot(saw);
  return y;
}

// The largest |y| of a step curve over t ≥ 0, and where (nothing when it
// is the final value, approached and never reached).
void LargestMagnitude(const Transient& y, std::optional<double>& peak,
                      std::optional<double>& when) {
  double best = std::abs(y.Value(0));
  std::optional<double> at = 0.0;
  for (int k = 0; k < 3; ++k) {
    std::optional<double> t = y.Extremum(k);
    if (!t) break;
    double m = std::abs(y.Value(*t));
    if (m > best) {
      best = m;
      at = t;
    }
  }
  if (std::abs(y.final) > best) {
    best = std::abs(y.final);
    at = std::nullopt;
  }
  peak = best;
  when = at;
}

}  // namespace

TimeFigures TimeResponse::FiguresOf(TimeQuantity of, double band) const {
  TimeFigures f;
  f.of = of;
  f.band = band;
  if (n_ == 0) {
    f.order = ResponseOrder::None;
  } else if (coupled_) {
    f.order = ResponseOrder::Second;
    Pair pair = PairOf(a_);
    double wn = std::sqrt(pair.det);
    f.naturalFrequency = wn;
    // Parts at the ends of the doubles can overflow ωn: a ratio to an
    // infinite ωn would read as an undamped circuit, so none is given.
    if (std::isfinite(wn) && wn > 0) f.dampingRatio = -pair.sigma / wn;
    f.regime = pair.mode == PairMode::Under      ? DampingRegime::Underdamped
               : pair.mode == PairMode::Critical ? DampingRegime::CriticallyDamped
                                                 : DampingRegime::Overdamped;
    if (pair.mode == PairMode::Under) f.dampedFrequency = pair.omega;
  } else {
    // Independent states: the time constant of the one the quantity
    // follows (the slowest where it follows both).
    f.order = ResponseOrder::First;
    const Row& r = RowOf(of);
    // The states the quantity follows (every state where it follows
    // none); a state that never decays (an ideal coil on an ideal source,
    // driven by a sine) leaves it no time constant.
    bool followsAny = false;
    for (int i = 0; i < n_; ++i) followsAny = followsAny || r.c[i] != 0;
    double slowest = 0;
    bool endless = false;
    for (int i = 0; i < n_; ++i) {
      if (followsAny && r.c[i] == 0) continue;
      if (a_[i][i] == 0)
        endless = true;
      else
        slowest = std::max(slowest, -1 / a_[i][i]);
    }
    if (!endless && slowest > 0) f.timeConstant = slowest;
  }

  if (circuit_.source.drive == Drive::Step) {
    const double v = circuit_.source.voltage;
    const Transient y = TransientOf(RowOf(of), n_, coupled_, a_, x0_, xFinal_, v);
    double y0 = RowOf(of).c[0] * x0_[0] + RowOf(of).c[1] * x0_[1];
    if (of == TimeQuantity::CapacitorVoltage && capacitorState_ < 0)
      y0 = circuit_.initial.capacitorVoltage;
    f.initialValue = y0;
    f.finalValue = y.final;
    if (y.final != y0) {
      const StepCurve r(y, y0);
      // The largest value of r after the switch, in the direction of the
      // change: at 0, at one of the first extrema, or the final value.
      double top = r.R(0);
      std::optional<double> topAt = 0.0;
      for (int k = 0; k < 3; ++k) {
        std::optional<double> t = y.Extremum(k);
        if (!t) break;
        double value = r.R(*t);
        if (value > top) {
          top = value;
          topAt = t;
        }
      }
      if (top > 1) {
        f.overshootPercent = (top - 1) * 100;
        f.peakTime = topAt;
        f.peakValue = y.Value(*topAt);
      } else {
        f.overshootPercent = 0.0;
      }
      std::optional<double> t10 = r.FirstCrossing(0.1, 1);
      std::optional<double> t90 = r.FirstCrossing(0.9, 1);
      if (t10 && t90) {
        f.riseTime = *t90 - *t10;
        f.riseStart = t10;
        f.riseEnd = t90;
      }
      f.settlingTime = r.Settling(band);
    }
    const Transient current =
        TransientOf(RowOf(TimeQuantity::Current), n_, coupled_, a_, x0_, xFinal_, v);
    LargestMagnitude(current, f.peakInrushCurrent, f.peakInrushTime);
    double energy = 0;
    if (coilState_ >= 0)
      energy += 0.5 * circuit_.parts.inductance * xFinal_[coilState_] * xFinal_[coilState_];
    if (HasCapacitor(circuit_.kind)) {
      double vc = capacitorState_ >= 0 ? xFinal_[capacitorState_] : v;
      energy += 0.5 * circuit_.parts.capacitance * vc * vc;
    }
    f.finalStoredEnergy = energy;
  } else {
    // A sine: the largest |i| over the default span, from a fine scan
    // refined by golden sections around the largest sample.
    const double end = DefaultEnd();
    f.inrushSpan = end;
    const double period = 1 / circuit_.source.frequency;
    double fast = period;
    if (n_ > 0) {
      for (int i = 0; i < n_; ++i) {
        if (a_[i][i] != 0 && !coupled_) fast = std::min(fast, -1 / a_[i][i]);
      }
      if (coupled_) {
        Pair pair = PairOf(a_);
        if (pair.FastRate() > 0) fast = std::min(fast, 1 / pair.FastRate());
        if (pair.mode == PairMode::Under) fast = std::min(fast, kTwoPi / pair.omega);
      }
    }
    auto magnitude = [&](double t) { return std::abs(Value(TimeQuantity::Current, t)); };
    // Geometric samples from the fastest time scale to the span's end. They
    // start no lower than the least normal double, so that a time scale
    // that underflowed to zero still grows and the scan ends (at most some
    // 30,000 samples between the extremes of the doubles).
    std::vector<double> times;
    const double first = std::max(fast / 64, std::numeric_limits<double>::min());
    for (double t = first; t < end; t *= 1.05) times.push_back(t);
    // 64 samples a period of the source or of the ringing, at most 20000
    // over the span: the golden sections below find the top between them.
    // A span shorter than one step (or a ratio that is no number) takes
    // the span's two ends.
    const double stepLength = std::min(period, fast * 64) / 64;
    const double steps = end / stepLength;
    const auto uniform = steps >= 1 ? static_cast<long long>(std::min(steps, 20000.0)) : 1LL;
    for (long long i = 0; i <= uniform; ++i)
      times.push_back(end * static_cast<double>(i) / static_cast<double>(uniform));
    times.push_back(0);
    std::sort(times.begin(), times.end());
    std::size_t best = 0;
    double bestValue = -1;
    for (std::size_t i = 0; i < times.size(); ++i) {
      double m = magnitude(times[i]);
      if (m > bestValue) {
        bestValue = m;
        best = i;
      }
    }
    double lo = times[best > 0 ? best - 1 : 0], hi = times[std::min(best + 1, times.size() - 1)];
    const double golden = 0.6180339887498949;
    double x1 = hi - golden * (hi - lo), x2 = lo + golden * (hi - lo);
    double f1 = magnitude(x1), f2 = magnitude(x2);
    for (int i = 0; i < 200 && hi - lo > 1e-13 * std::max(hi, 1e-300); ++i) {
      if (f1 < f2) {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + golden * (hi - lo);
        f2 = magnitude(x2);
      } else {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - golden * (hi - lo);
        f1 = magnitude(x1);
      }
    }
    double t = (lo + hi) / 2;
    double m = magnitude(t);
    if (bestValue < 0) {
      // No sample had a current that is a number (parts at the ends of the
      // doubles): there is no inrush to name.
    } else if (m >= bestValue) {
      f.peakInrushCurrent = m;
      f.peakInrushTime = t;
    } else {
      f.peakInrushCurrent = bestValue;
      f.peakInrushTime = times[best];
    }
  }
  return f;
}

double TimeResponse::DefaultEnd() const {
  // The slowest decay of the circuit's own response, and its ringing.
  double slow = std::numeric_limits<double>::infinity();  // a time
  double ring = 0;                                        // a period
  if (coupled_) {
    Pair pair = PairOf(a_);
    if (pair.SlowRate() > 0) slow = 1 / pair.SlowRate();
    if (pair.mode == PairMode::Under) ring = kTwoPi / pair.omega;
  } else {
    double longest = 0;
    bool any = false;
    for (int i = 0; i < n_; ++i) {
      if (a_[i][i] < 0) {
        longest = std::max(longest, -1 / a_[i][i]);
        any = true;
      }
    }
    if (any) slow = longest;
  }
  if (circuit_.source.drive == Drive::Step) {
    if (std::isfinite(slow)) return std::max(5 * slow, 4 * ring);
    if (ring > 0) return 5 * ring;
    return 1;
  }
  const double period = 1 / circuit_.source.frequency;
  double end = std::max(5 * period, 2 * ring);
  if (std::isfinite(slow)) end = std::max(end, 5 * slow);
  return std::min(end, 200 * period);
}

}  // namespace keldrix::analysis
