// The ratio H(ω) and its slope from the parts' impedances: in series the
// drop's share of the loop, H = z/(RS + R + zL + zC); in parallel the
// branch's share of the admittance, H = y/(1/R + yL + yC), with zL = DCR +
// jωL and zC = ESR + 1/(jωC). The shape is read from samples a quarter
// octave apart over 48 octaves each side of the circuit's own frequency;
// the figures are then bisected between samples.
#include "analysis/transfer_corners.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace keldrix::analysis {
namespace {

using Complex = std::complex<double>;
constexpr Complex kJ{0, 1};

double Norm(Complex z) {
  return z.real() * z.real() + z.imag() * z.imag();
}

class Ratio {
 public:
  Ratio(Kind kind, const Components& p, QuantityId of)
      : series_(IsSeries(kind)),
        hasR_(HasResistor(kind)),
        hasL_(HasInductor(kind)),
        hasC_(HasCapacitor(kind)),
        p_(p),
        of_(of) {}

  // H and dH/dω at ω.
  void At(double omega, Complex& h, Complex& slope) const {
    const Complex zL{p_.coilResistance, omega * p_.inductance}, dzL = kJ * p_.inductance;
    const Complex zC{p_.capacitorResistance, -1 / (omega * p_.capacitance)};
    const Complex dzC = kJ / (omega * omega * p_.capacitance);
    Complex n, dn, d, dd;
    if (series_) {
      d = p_.sourceResistance + (hasR_ ? p_.resistance : 0);
      if (hasL_) d += zL, dd += dzL;
      if (hasC_) d += zC, dd += dzC;
      if (of_ == QuantityId::ResistorVoltage) n = p_.resistance;
      if (of_ == QuantityId::InductorVoltage) n = zL, dn = dzL;
      if (of_ == QuantityId::CapacitorVoltage) n = zC, dn = dzC;
    } else {
      const Complex yR = hasR_ ? 1 / p_.resistance : 0.0;
      const Complex yL = 1.0 / zL, dyL = -dzL / (zL * zL);
      const Complex yC = 1.0 / zC, dyC = -dzC / (zC * zC);
      d = yR;
      if (hasL_) d += yL, dd += dyL;
      if (hasC_) d += yC, dd += dyC;
      if (of_ == QuantityId::ResistorCurrent) n = yR;
      if (of_ == QuantityId::InductorCurrent) n = yL, dn = dyL;
      if (of_ == QuantityId::CapacitorCurrent) n = yC, dn = dyC;
    }
    h = n / d;
    slope = (dn * d - n * dd) / (d * d);
  }
  double Power(double omega) const {
    Complex h, slope;
    At(omega, h, slope);
    return Norm(h);
  }
  // The sign of d|H|²/dω: Re(conj(H)·H').
  double Rising(double omega) const {
    Complex h, slope;
    At(omega, h, slope);
    return (std::conj(h) * slope).real();
  }
  // No resistance anywhere the ratio sees, in a kind that resonates: its
  // peak at 1/(2π√(LC)) has no bound.
  bool Lossless(Kind kind) const {
    if (!Resonates(kind)) return false;
    if (series_) {
      return p_.sourceResistance + (hasR_ ? p_.resistance : 0) + p_.coilResistance +
                 p_.capacitorResistance ==
             0;
    }
    return !hasR_ && p_.coilResistance == 0 && p_.capacitorResistance == 0;
  }

 private:
  bool series_, hasR_, hasL_, hasC_;
  Components p_;
  QuantityId of_;
};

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

// The circuit's own angular frequency, which the samples centre on.
double ScaleOf(Kind kind, const Components& p) {
  double scale = 0;
  const double r = (HasResistor(kind) ? p.resistance : 0) +
                   (IsSeries(kind) ? p.sourceResistance : 0) +
                   (HasInductor(kind) ? p.coilResistance : p.capacitorResistance);
  if (Resonates(kind)) {
    scale = 1 / std::sqrt(p.inductance * p.capacitance);
  } else if (HasInductor(kind)) {
    scale = r / p.inductance;
  } else {
    scale = 1 / (r * p.capacitance);
  }
  return std::isfinite(scale) && scale > 0 ? scale : 1;
}

constexpr int kPerOctave = 4, kOctaves = 48;
constexpr int kSamples = 2 * kPerOctave * kOctaves + 1;
// The passband's level is read far beyond the samples: 2^±100 of the scale.
constexpr double kFarOctaves = 100;
// A peak must stand above the ends by more than rounding's noise.
constexpr double kPeakAboveEnds = 1e-9;

}  // namespace

TransferCorners FindTransferCorners(Kind kind, const Components& parts, QuantityId of) {
  TransferCorners found;
  if (!IsSeries(kind) && HasResistor(kind) && parts.resistance == 0) return found;  // shorted
  const Ratio ratio(kind, parts, of);
  const double scale = ScaleOf(kind, parts);
  const bool lossless = ratio.Lossless(kind);
  auto omegaAt = [&](int k) { return scale * std::exp2(static_cast<double>(k) / kPerOctave); };
  std::vector<double> power(kSamples);
  const int middle = kPerOctave * kOctaves;  // the sample at the scale itself
  for (int k = 0; k < kSamples; ++k) {
    power[k] = lossless && k == middle ? HUGE_VAL : ratio.Power(omegaAt(k - middle));
  }
  const double low = ratio.Power(scale * std::exp2(-kFarOctaves));
  const double high = ratio.Power(scale * std::exp2(kFarOctaves));
  const double passband = std::max(low, high);

  // The highest interior maximum that stands above both ends.
  int peakAt = -1;
  for (int k = 1; k + 1 < kSamples; ++k) {
    if (power[k] >= power[k - 1] && power[k] >= power[k + 1] &&
        power[k] > passband * (1 + kPeakAboveEnds) && (peakAt < 0 || power[k] > power[peakAt])) {
      peakAt = k;
    }
  }
  double peakPower = 0;
  if (peakAt >= 0) {
    if (lossless && peakAt == middle) {
      found.peak = scale / kTwoPi;
      peakPower = HUGE_VAL;
    } else {
      double lo = omegaAt(peakAt - 1 - middle), hi = omegaAt(peakAt + 1 - middle);
      double omega = 0;
      if (ratio.Rising(lo) > 0 && ratio.Rising(hi) < 0) {
        omega = Bisect(lo, hi, [&](double w) { return ratio.Rising(w) > 0; });
      } else {  // too flat to read the slope's sign: golden sections
        constexpr double kGolden = 0.6180339887498949;
        for (int step = 0; step < 200 && hi - lo > 1e-15 * hi; ++step) {
          const double a = hi - kGolden * (hi - lo), b = lo + kGolden * (hi - lo);
          if (ratio.Power(a) > ratio.Power(b)) {
            hi = b;
          } else {
            lo = a;
          }
        }
        omega = lo + (hi - lo) / 2;
      }
      found.peak = omega / kTwoPi;
      peakPower = ratio.Power(omega);
      found.peakDecibels = 10 * std::log10(peakPower);
    }
  }

  // A band-pass when the ratio falls to half the peak's power on both sides.
  bool bandPass = false;
  if (peakAt >= 0 && std::isfinite(peakPower)) {
    const double half = peakPower / 2;
    const bool lowSide = low < half || std::any_of(power.begin(), power.begin() + peakAt,
                                                   [&](double p) { return p < half; });
    const bool highSide = high < half || std::any_of(power.begin() + peakAt + 1, power.end(),
                                                     [&](double p) { return p < half; });
    bandPass = lowSide && highSide;
  }
  const double level = bandPass ? peakPower : passband;
  if (!(level > 0) || !std::isfinite(level)) return found;
  found.reference = bandPass ? CornerReference::Peak : CornerReference::Passband;
  found.referenceDecibels = 10 * std::log10(level);
  const double target = level / 2;
  auto corner = [&](int below, int above) {  // samples on each side of the crossing
    const double lo = omegaAt(std::min(below, above) - middle);
    const double hi = omegaAt(std::max(below, above) - middle);
    return Bisect(lo, hi, [&](double w) { return ratio.Power(w) < target; }) / kTwoPi;
  };
  // From the level's side towards the other, the first sample below half
  // the power brackets a corner.
  auto walk = [&](int from, int step) -> std::optional<double> {
    for (int k = from; k >= 0 && k < kSamples; k += step) {
      if (power[k] < target) {
        if (k == from) return std::nullopt;  // it crosses beyond the samples
        return corner(k - step, k);
      }
    }
    return std::nullopt;
  };
  if (bandPass) {
    if (auto c = walk(peakAt, -1)) found.corners.push_back(*c);
    if (auto c = walk(peakAt, 1)) found.corners.push_back(*c);
  } else {
    if (low > target) {
      if (auto c = walk(0, 1)) found.corners.push_back(*c);
    }
    if (high > target) {
      if (auto c = walk(kSamples - 1, -1)) found.corners.push_back(*c);
    }
  }
  std::sort(found.corners.begin(), found.corners.end());
  found.corners.erase(std::unique(found.corners.begin(), found.corners.end()), found.corners.end());
  return found;
}

}  // namespace keldrix::analysis
