// Each measured figure from the circuit's own response W(ω): the series
// kinds' total impedance RS + Z (the current is V/|W|), the parallel
// kinds' admittance Y (the tank's |Z| is 1/|Y|). Both peak where |W| is
// lowest, and fall 3 dB where |W|² is twice that lowest value.
#include "analysis/measured_resonance.h"

#include <cmath>
#include <complex>

namespace keldrix::analysis {
namespace {

using Complex = std::complex<double>;
constexpr Complex kJ{0, 1};

double Norm(Complex z) {
  return z.real() * z.real() + z.imag() * z.imag();
}

class Response {
 public:
  Response(Kind kind, const Components& p)
      : series_(IsSeries(kind)),
        r_(HasResistor(kind) ? p.resistance : 0),
        l_(p.inductance),
        c_(p.capacitance),
        dcr_(p.coilResistance),
        esr_(p.capacitorResistance),
        rs_(p.sourceResistance),
        haveR_(HasResistor(kind)) {}

  bool Series() const { return series_; }
  // A parallel kind whose R is zero: the tank is shorted at every frequency.
  bool Shorted() const { return !series_ && r_ == 0 && haveR_; }
  // No resistance anywhere the response can see: its peak has no bound.
  bool Lossless() const {
    if (series_) return r_ + dcr_ + esr_ + rs_ == 0;
    return !haveR_ && dcr_ == 0 && esr_ == 0;
  }

  Complex W(double omega) const {
    if (series_) return {rs_ + r_ + dcr_ + esr_, omega * l_ - 1 / (omega * c_)};
    const double g = haveR_ ? 1 / r_ : 0;
    return g + 1.0 / Complex{dcr_, omega * l_} + 1.0 / Complex{esr_, -1 / (omega * c_)};
  }
  double NormW(double omega) const { return Norm(W(omega)); }

  // The sign of d|Y|²/dω for a parallel kind: 2 Re(conj(Y)·dY/dω).
  double Slope(double omega) const {
    const Complex y = W(omega);
    const Complex coil{dcr_, omega * l_};
    const Complex cap{1, omega * c_ * esr_};
    const Complex dy = -kJ * l_ / (coil * coil) + kJ * c_ / (cap * cap);
    return (std::conj(y) * dy).real();
  }

  // Where Im Y = 0 (parallel): from Im Y = 0 ⇔ ω²(L/C − ESR²)·LC = L/C − DCR²,
  // each difference of squares factored so that it keeps its digits.
  std::optional<double> ZeroPhaseOmega(double omega0) const {
    const double k = std::sqrt(l_ / c_);
    const double ratio = ((k - dcr_) * (k + dcr_)) / ((k - esr_) * (k + esr_));
    if (!(ratio > 0) || !std::isfinite(ratio)) return std::nullopt;
    return omega0 * std::sqrt(ratio);
  }

 private:
  bool series_;
  double r_, l_, c_, dcr_, esr_, rs_;
  bool haveR_;
};

// Bisects [lo, hi] to the last bit, where `below(lo)` differs from
// `below(hi)`; returns the end nearer the change.
template <typename Below>
double Bisect(double lo, double hi, Below below) {
  const bool atLo = below(lo);
  for (int step = 0; step < 2200; ++step) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    (below(mid) == atLo ? lo : hi) = mid;
  }
  return lo + (hi - lo) / 2;
}

// The scan for a parallel kind's peak: quarter octaves over twenty octaves
// each side of the natural frequency (about twelve decades in all).
constexpr int kScanSteps = 80;

std::optional<double> PeakOmega(const Response& response, double omega0) {
  if (response.Series()) return omega0;  // the reactance is zero there, the resistance fixed
  int best = -kScanSteps;
  double lowest = response.NormW(omega0 * std::exp2(-kScanSteps / 4.0));
  for (int k = -kScanSteps + 1; k <= kScanSteps; ++k) {
    const double value = response.NormW(omega0 * std::exp2(k / 4.0));
    if (value < lowest) {
      lowest = value;
      best = k;
    }
  }
  if (best == -kScanSteps || best == kScanSteps) return std::nullopt;  // rises to an end
  // A response flat to rounding (a tank whose DCR and ESR both equal
  // √(L/C) is a plain resistance at every frequency) has no peak.
  constexpr double kFlat = 1e-12;
  const double ends = std::min(response.NormW(omega0 * std::exp2(-kScanSteps / 4.0)),
                               response.NormW(omega0 * std::exp2(kScanSteps / 4.0)));
  if (lowest >= ends * (1 - kFlat)) return std::nullopt;
  double lo = omega0 * std::exp2((best - 1) / 4.0), hi = omega0 * std::exp2((best + 1) / 4.0);
  if (response.Slope(lo) < 0 && response.Slope(hi) > 0) {
    return Bisect(lo, hi, [&](double omega) { return response.Slope(omega) < 0; });
  }
  // Too flat for the slope's sign to be read: narrow by golden sections.
  constexpr double kGolden = 0.6180339887498949;
  for (int step = 0; step < 200 && hi - lo > 1e-15 * hi; ++step) {
    const double a = hi - kGolden * (hi - lo), b = lo + kGolden * (hi - lo);
    if (response.NormW(a) < response.NormW(b)) {
      hi = b;
    } else {
      lo = a;
    }
  }
  return lo + (hi - lo) / 2;
}

// The −3 dB point below (direction 0.5) or above (2) the peak: |W|² is
// twice its peak value there. Steps out by octaves to bracket it.
constexpr int kMostOctaves = 90;

std::optional<double> HalfPowerOmega(const Response& response, double peak, double factor) {
  const double target = 2 * response.NormW(peak);
  double near = peak, far = peak;
  for (int octave = 0; octave < kMostOctaves; ++octave) {
    far = near * factor;
    if (response.NormW(far) >= target) {
      return Bisect(std::min(near, far), std::max(near, far),
                    [&](double omega) { return response.NormW(omega) < target; });
    }
    near = far;
  }
  return std::nullopt;
}

}  // namespace

MeasuredResonance MeasureResonance(Kind kind, const Components& parts) {
  MeasuredResonance m;
  const Response response(kind, parts);
  if (response.Shorted()) return m;
  const double f0 = ResonantFrequency(parts.inductance, parts.capacitance);
  const double omega0 = kTwoPi * f0;
  if (response.Series()) {
    m.zeroPhase = f0;
  } else if (const auto zero = response.ZeroPhaseOmega(omega0)) {
    m.zeroPhase = *zero / kTwoPi;
  }
  if (response.Lossless()) {
    m.peak = m.lower = m.upper = f0;
    m.infinitePeak = true;
    return m;
  }
  const auto peak = PeakOmega(response, omega0);
  if (!peak) return m;
  m.peak = response.Series() ? f0 : *peak / kTwoPi;
  if (const auto lower = HalfPowerOmega(response, *peak, 0.5)) m.lower = *lower / kTwoPi;
  if (const auto upper = HalfPowerOmega(response, *peak, 2)) m.upper = *upper / kTwoPi;
  return m;
}

}  // namespace keldrix::analysis
