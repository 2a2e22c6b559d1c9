#include "report/band_match.h"

#include <algorithm>
#include <cmath>

#include "report/golden_section.h"
#include "state/constants.h"

namespace zv::report {

namespace {

constexpr int kBandSteps = 800;                    // intervals of the scan across the band
constexpr double kDbPerNeper = 8.685889638065035;  // 20 log10(e)

}  // namespace

BandWorst worstInBand(const std::vector<Part>& parts, const Termination& load,
                      const Termination& device, double f1, double f2, double f0) {
  auto rl = [&](double f) { return returnLossAt(parts, load, device, f, f0); };
  std::vector<double> fs;
  fs.reserve(kBandSteps + 1);
  for (int k = 0; k <= kBandSteps; ++k) fs.push_back(f1 + (f2 - f1) * k / kBandSteps);
  // The measured load is interpolated between its points: a kink can sit
  // at any of them.
  for (const auto& [f, g] : load.measured)
    if (f > f1 && f < f2) fs.push_back(f);
  std::sort(fs.begin(), fs.end());
  std::size_t best = 0;
  double bestRl = INFINITY;
  for (std::size_t i = 0; i < fs.size(); ++i) {
    const double r = rl(fs[i]);
    if (r < bestRl) {
      bestRl = r;
      best = i;
    }
  }
  double at = fs[best];
  // Golden-section search between the neighbours of the lowest scan point.
  double a = fs[best == 0 ? 0 : best - 1], b = fs[std::min(best + 1, fs.size() - 1)];
  if (b > a && std::isfinite(bestRl)) {
    const double m = goldenSectionMinimum(rl, a, b, 60, 1e-9 * f0);
    if (rl(m) < bestRl) {
      bestRl = rl(m);
      at = m;
    }
  }
  const SweepPoint p = sweepPointAt(parts, load, device, at, f0);
  return {p.rl, at, p.vswr};
}

std::optional<double> bodeFanoBoundDb(const Termination& t, double f1, double f2) {
  const double w1 = kTwoPi * f1, w2 = kTwoPi * f2, dw = w2 - w1;
  const bool hasL = t.L > 0, hasC = t.C > 0;
  if (!hasL && !hasC) return std::nullopt;
  // The integral's value over the band, ln(1 / |Gamma|) held constant.
  double nepers = 0;
  if (!t.parallel) {
    if (!(t.R > 0)) return 0.0;
    nepers = hasC ? kPi * t.R * t.C * w1 * w2 / dw : kPi * t.R / (t.L * dw);
  } else {
    if (!(t.R > 0)) return 0.0;  // no resistance across the reactance
    nepers = hasC ? kPi / (t.R * t.C * dw) : kPi * (t.L / t.R) * w1 * w2 / dw;
  }
  return kDbPerNeper * nepers;
}

double vswrOfReturnLoss(double rlDb) {
  const double g = std::pow(10.0, -rlDb / 20);
  return vswr(g);
}

}  // namespace zv::report
