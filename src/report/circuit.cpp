#include "report/circuit.h"

#include <algorithm>
#include <cmath>

#include "entry/touchstone.h"
#include "state/constants.h"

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
  // A reactance no larger than the stand-in for a typed zero is none.
  if (std::fabs(z.imag()) <= kTypedZero) return t;
  const double w = kTwoPi * f0;
  if (z.imag() > 0) t.L = z.imag() / w;
  if (z.imag() < 0) t.C = -1 / (w * z.imag());
  return t;
}

Termination Termination::parallelFrom(Complex z, double f0) {
  Termination t;
  t.parallel = true;
  const double n = std::norm(z);
  if (!(n > 0)) return fromImpedance(z, f0);
  const double w = kTwoPi * f0;
  const double g = z.real() / n, b = -z.imag() / n;  // Y = G + jB at f0
  t.R = g > 0 ? 1 / g : 0;
  if (b > 0) t.C = b / w;
  if (b < 0) t.L = -1 / (w * b);
  return t;
}

Termination Termination::model(Complex z, bool parallelForm, double f0) {
  return parallelForm ? parallelFrom(z, f0) : fromImpedance(z, f0);
}

bool Termination::usable(std::size_t i) const {
  return reflectionFault(measured[i].second).empty();
}

bool Termination::measuredAt(double f) const {
  if (measured.empty()) return false;
  const double lo = measured.front().first, hi = measured.back().first;
  if (!(f >= lo * (1 - 1e-9) && f <= hi * (1 + 1e-9))) return false;
  // Both points the value at f is interpolated from pass the check.
  std::size_t i = 0;
  while (i + 1 < measured.size() && measured[i + 1].first <= f) ++i;
  return usable(i) && (!(i + 1 < measured.size() && f > measured[i].first) || usable(i + 1));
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
  if (parallel) {
    Complex y(R > 0 ? 1 / R : 0, 0);
    if (C > 0) y += Complex(0, w * C);
    if (L > 0) y -= Complex(0, 1 / (w * L));
    // Nothing across the terminals at all: an open, kept finite.
    if (std::abs(y) < 1e-300) return {1e300, 0};
    return 1.0 / y;
  }
  double x = 0;
  if (L > 0) x += w * L;
  if (C > 0) x -= 1 / (w * C);
  return {R, x};
}

Complex partImpedance(const Part& p, double f, double f0) {
  return zv::elementImpedance(p.e, kTwoPi * f, lossOf(p, f0));
}

Complex inputImpedance(const std::vector<Part>& parts, Complex zLoad, double f, double f0) {
  // The ladder walk of zv::inputImpedance step for step (the same operations
  // in the same order, so the same bits), without copying the parts into a
  // ladder first: a sweep and its band search call this thousands of times.
  const double w = kTwoPi * f;
  Complex z = zLoad;
  for (const Part& p : parts) {
    const double r = lossOf(p, f0);
    if (isShunt(p.e.kind))
      z = z / (1.0 + z * zv::shuntAdmittance(p.e, w, r));
    else
      z += zv::elementImpedance(p.e, w, r);
  }
  return z;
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

SweepPoint sweepPointAt(const std::vector<Part>& parts, const Termination& load,
                        const Termination& device, double f, double f0) {
  const double g = std::abs(reflection(inputImpedance(parts, load.at(f), f, f0), device.at(f)));
  return {f, returnLossDb(g), vswr(g), load.measuredAt(f)};
}

double returnLossAt(const std::vector<Part>& parts, const Termination& load,
                    const Termination& device, double f, double f0) {
  const double g = std::abs(reflection(inputImpedance(parts, load.at(f), f, f0), device.at(f)));
  if (!(g == g)) return 0;  // NaN: count it as no match
  return g > 0 ? -20 * std::log10(g) : INFINITY;
}

Band bandAround(const std::vector<Part>& parts, const Termination& load, const Termination& device,
                double f0, double threshold, double fMin, double fMax, double workingQ) {
  Band b;
  auto inside = [&](double f) { return returnLossAt(parts, load, device, f, f0) >= threshold; };
  if (!inside(f0)) return b;
  b.found = true;
  // A step of a fortieth of the half-power width the working Q implies
  // near f0, growing with the distance from it (the curve flattens
  // outwards), never coarser than 1 % of f0, and never finer than 1e-7 f0:
  // a huge typed Q would otherwise ask for steps below the resolution of f0
  // itself, which never move.
  const double q = workingQ > 0 ? std::max(workingQ, 0.5) : 100;
  const double base = std::clamp(f0 / (40 * q), 1e-7 * f0, 0.01 * f0);
  // An edge between `in` (inside the band) and `out`; `open` where the band
  // reaches the limit, `done` where the arithmetic has no point between.
  struct Bracket {
    double in, out;
    bool open = false, done = false;
  };
  auto scan = [&](double dir, double limit) {
    Bracket e{f0, f0};
    for (;;) {
      const double step = std::min(std::max(base, 0.02 * std::fabs(e.in - f0)), 0.01 * f0);
      double out = e.in + dir * step;
      if (out == e.in) {  // no step left in the arithmetic
        e.out = e.in;
        e.done = true;
        return e;
      }
      if (dir * (out - limit) >= 0) {
        out = limit;
        if (inside(out)) {
          e.in = e.out = limit;
          e.open = true;
          return e;
        }
      }
      if (!inside(out)) {
        e.out = out;
        return e;
      }
      e.in = out;
    }
  };
  Bracket lo = scan(-1, fMin), hi = scan(+1, fMax);
  // Each edge bisected until it is known to 1e-6 of the band's own width
  // (the width known so far only grows), or to the double's resolution.
  auto settled = [&](const Bracket& e) {
    return e.open || e.done || std::fabs(e.out - e.in) <= 1e-6 * (hi.in - lo.in);
  };
  auto halve = [&](Bracket& e) {
    const double mid = 0.5 * (e.in + e.out);
    if (mid == e.in || mid == e.out) {
      e.done = true;
      return;
    }
    (inside(mid) ? e.in : e.out) = mid;
  };
  while (!settled(lo) || !settled(hi)) {
    if (!settled(lo)) halve(lo);
    if (!settled(hi)) halve(hi);
  }
  // Where the load's measurement stops (the file ends, or a point fails
  // the range check) the sweep steps from the measured load to its f0
  // model: a threshold crossed in that step is no edge of the band, which
  // is open there, at the last measured point.
  auto atFileEnd = [&](const Bracket& e, double& edge, bool& open, bool& fileEnd) {
    edge = e.open ? e.in : 0.5 * (e.in + e.out);
    open = e.open;
    if (e.open || load.measuredAt(e.in) == load.measuredAt(e.out)) return;
    double nearest = load.measured.front().first;
    for (const auto& [f, g] : load.measured)
      if (std::fabs(f - e.in) < std::fabs(nearest - e.in)) nearest = f;
    edge = nearest;
    open = fileEnd = true;
  };
  atFileEnd(lo, b.fLo, b.loOpen, b.loFileEnd);
  atFileEnd(hi, b.fHi, b.hiOpen, b.hiFileEnd);
  return b;
}

BuiltParts partsAsBuilt(const std::vector<Part>& parts, double f0) {
  BuiltParts out;
  const double w = kTwoPi * f0;
  for (const Part& p : parts) {
    Part q = p;
    const bool reactive = isCapacitor(p.e.kind) || isInductor(p.e.kind);
    const bool negative = reactive && std::isfinite(p.e.value) && p.e.value < 0;
    if (negative) {
      // The same reactance at f0, the stray inductance included: positive
      // from an inductor, negative from a capacitor (none is a short).
      const double x = std::imag(zv::elementImpedance(p.e, w));
      const bool series = !isShunt(p.e.kind);
      if (x > 0) {
        q.e.kind = series ? Element::SeriesL : Element::ShuntL;
        q.e.value = x / w;
      } else {
        q.e.kind = series ? Element::SeriesC : Element::ShuntC;
        q.e.value = x < 0 ? -1 / (w * x) : INFINITY;
      }
      q.e.strayH = 0;
    }
    out.parts.push_back(q);
    out.replaced.push_back(negative);
  }
  return out;
}

Sweep sweepNetwork(const std::vector<Part>& parts, const Termination& load,
                   const Termination& device, double f0, double workingQ, double bandLo,
                   double bandHi) {
  Sweep s;
  // The widest span a report shows; a band reaching past it is open.
  const double fMin = 0.2 * f0, fMax = 5 * f0;
  s.bw10 = bandAround(parts, load, device, f0, 10, fMin, fMax, workingQ);
  s.bw20 = bandAround(parts, load, device, f0, 20, fMin, fMax, workingQ);
  s.fLo = 0.7 * f0;
  s.fHi = 1.3 * f0;
  if (s.bw10.found) {
    // Both 10 dB edges in view with a tenth of the band to spare.
    const double margin = 0.1 * (s.bw10.fHi - s.bw10.fLo);
    s.fLo = std::max(fMin, std::min(s.fLo, s.bw10.fLo - margin));
    s.fHi = std::min(fMax, std::max(s.fHi, s.bw10.fHi + margin));
  }
  if (bandHi > bandLo && bandLo > 0) {
    const double margin = 0.1 * (bandHi - bandLo);
    s.fLo = std::min(s.fLo, std::max(bandLo - margin, 0.5 * bandLo));
    s.fHi = std::max(s.fHi, bandHi + margin);
    s.bandLo = bandLo;
    s.bandHi = bandHi;
  }
  // An even grid that lands on f0: as many intervals below f0 as the span's
  // share below it.
  const int below =
      std::clamp(static_cast<int>(std::lround(kSweepSteps * (f0 - s.fLo) / (s.fHi - s.fLo))), 1,
                 kSweepSteps - 1);
  s.points.reserve(kSweepSteps + 1);
  for (int k = 0; k <= kSweepSteps; ++k) {
    const double fk = k == below  ? f0
                      : k < below ? f0 - (f0 - s.fLo) * (below - k) / below
                                  : f0 + (s.fHi - f0) * (k - below) / (kSweepSteps - below);
    s.points.push_back(sweepPointAt(parts, load, device, fk, f0));
    s.measuredLoad = s.measuredLoad || s.points.back().measuredLoad;
  }
  s.rlAtF0 = s.points[static_cast<std::size_t>(below)].rl;
  // Dense around each edge found inside the span, and across a band too
  // narrow for the even grid to draw.
  const double gridStep = (s.fHi - s.fLo) / kSweepSteps;
  auto cluster = [&](double centre, double half) {
    for (int k = -20; k <= 20; ++k) {
      const double f = centre + half * k / 20;
      if (f > s.fLo && f < s.fHi) s.dense.push_back(sweepPointAt(parts, load, device, f, f0));
    }
  };
  for (const Band* b : {&s.bw10, &s.bw20}) {
    if (!b->found) continue;
    const double half = std::min(gridStep, 0.25 * (b->fHi - b->fLo));
    if (!b->loOpen) cluster(b->fLo, half);
    if (!b->hiOpen) cluster(b->fHi, half);
  }
  if (s.bw10.found && s.bw10.fHi - s.bw10.fLo < 4 * gridStep)
    cluster(f0, 0.75 * (s.bw10.fHi - s.bw10.fLo));
  std::sort(s.dense.begin(), s.dense.end(),
            [](const SweepPoint& a, const SweepPoint& b) { return a.f < b.f; });
  s.lossy = std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.Qu > 0; });
  if (s.lossy) {
    const double gt = transducerGain(parts, load.at(f0), device.at(f0), f0, f0);
    s.insertionLossDb = gt > 0 ? std::min(-10 * std::log10(gt), 99.9) : 99.9;
  }
  return s;
}

}  // namespace zv::report
