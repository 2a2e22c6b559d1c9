#include "report/circuit.h"
#include "state/constants.h"

#include <algorithm>
#include <cmath>

namespace zv::report {

namespace {

double lossOf(const Part& p, double f0) { return zv::lossResistance(p.e, p.Qu, f0); }

Complex shuntAdmittance(const Part& p, double f, double f0) {
  return zv::shuntAdmittance(p.e, kTwoPi * f, lossOf(p, f0));
}

}  // namespace

Termination Termination::fromImpedance(Complex z, double f0) {
  Termination t;
  t.R = z.real();
  const double w = kTwoPi * f0;
  if (z.imag() > 0) t.L = z.imag() / w;
  if (z.imag() < 0) t.C = -1 / (w * z.imag());
  return t;
}

bool Termination::measuredAt(double f) const {
  if (measured.empty()) return false;
  const double lo = measured.front().first, hi = measured.back().first;
  return f >= lo * (1 - 1e-9) && f <= hi * (1 + 1e-9);
}

Complex Termination::at(double f) const {
  if (measuredAt(f)) {
    std::size_t i = 0;
    while (i + 1 < measured.size() && measured[i + 1].first <= f) ++i;
    Complex g = measured[i].second;
    if (i + 1 < measured.size() && f > measured[i].first) {
      const auto& [fa, ga] = measured[i];
      const auto& [fb, gb] = measured[i + 1];
      g = ga + (f - fa) / (fb - fa) * (gb - ga);
    }
    return 50.0 * (1.0 + g) / (1.0 - g);
  }
  const double w = kTwoPi * f;
  double x = 0;
  if (L > 0) x += w * L;
  if (C > 0) x -= 1 / (w * C);
  return {R, x};
}

Complex partImpedance(const Part& p, double f, double f0) {
  return zv::elementImpedance(p.e, kTwoPi * f, lossOf(p, f0));
}

Complex inputImpedance(const std::vector<Part>& parts, Complex zLoad, double f, double f0) {
  std::vector<Element> ladder;
  std::vector<double> lossR;
  for (const Part& p : parts) {
    ladder.push_back(p.e);
    lossR.push_back(lossOf(p, f0));
  }
  return zv::inputImpedance(ladder, zLoad, f, lossR);
}

Complex reflection(Complex zIn, Complex zDev) { return zv::matchReflection(zIn, zDev); }

double returnLossDb(double g) {
  if (!(g > 1e-5)) return 99.9;  // also catches NaN: nothing comes back
  return std::clamp(-20 * std::log10(g), 0.0, 99.9);
}

double vswr(double g) {
  if (!(g < 1)) return 999;
  return std::clamp((1 + g) / (1 - g), 1.0, 999.0);
}

double transducerGain(const std::vector<Part>& parts, Complex zLoad, Complex zDev, double f,
                      double f0) {
  // Walk from the load towards the device with 1 A in the load.
  Complex i = 1, v = zLoad;
  for (const Part& p : parts) {
    if (isShunt(p.e.kind))
      i += v * shuntAdmittance(p, f, f0);
    else
      v += i * partImpedance(p, f, f0);
  }
  const Complex vs = v + zDev * i;
  const double n = std::norm(vs);
  return n > 0 ? 4 * zLoad.real() * zDev.real() / n : 0;
}

Band bandAt(const std::vector<SweepPoint>& pts, double threshold) {
  Band b;
  if (pts.empty()) return b;
  const std::size_t mid = pts.size() / 2;
  if (pts[mid].rl < threshold) return b;
  b.found = true;
  // Where the return loss crosses the threshold between two points.
  auto cross = [&](std::size_t in, std::size_t out) {
    const double t = (pts[in].rl - threshold) / (pts[in].rl - pts[out].rl);
    return pts[in].f + t * (pts[out].f - pts[in].f);
  };
  std::size_t lo = mid;
  while (lo > 0 && pts[lo - 1].rl >= threshold) --lo;
  if (lo == 0) {
    b.loOpen = true;
    b.fLo = pts.front().f;
  } else {
    b.fLo = cross(lo, lo - 1);
  }
  std::size_t hi = mid;
  while (hi + 1 < pts.size() && pts[hi + 1].rl >= threshold) ++hi;
  if (hi + 1 == pts.size()) {
    b.hiOpen = true;
    b.fHi = pts.back().f;
  } else {
    b.fHi = cross(hi, hi + 1);
  }
  return b;
}

Sweep sweepNetwork(const std::vector<Part>& parts, const Termination& load,
                   const Termination& device, double f0) {
  Sweep s;
  s.points.reserve(kSweepSteps + 1);
  for (int k = 0; k <= kSweepSteps; ++k) {
    // k = kSweepSteps / 2 lands on f0 exactly.
    const double fk = k == kSweepSteps / 2 ? f0 : f0 * (0.7 + 0.6 * k / kSweepSteps);
    const Complex zDev = device.at(fk);
    const double g = std::abs(reflection(inputImpedance(parts, load.at(fk), fk, f0), zDev));
    s.points.push_back({fk, returnLossDb(g), vswr(g), load.measuredAt(fk)});
    s.measuredLoad = s.measuredLoad || s.points.back().measuredLoad;
  }
  s.rlAtF0 = s.points[kSweepSteps / 2].rl;
  s.bw10 = bandAt(s.points, 10);
  s.bw20 = bandAt(s.points, 20);
  s.lossy = std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.Qu > 0; });
  if (s.lossy) {
    const double gt = transducerGain(parts, load.at(f0), device.at(f0), f0, f0);
    s.insertionLossDb = gt > 0 ? std::min(-10 * std::log10(gt), 99.9) : 99.9;
  }
  return s;
}

}  // namespace zv::report
