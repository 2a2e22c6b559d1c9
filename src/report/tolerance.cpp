#include "report/tolerance.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

#include "resonators/air_coil.h"

namespace zv::report {

namespace {

// The reflection at f0 of the parts between the terminations' impedances.
Complex gammaAt(const std::vector<Part>& parts, Complex zLoad, Complex zDev, double f0) {
  return reflection(inputImpedance(parts, zLoad, f0, f0), zDev);
}

// A uniform number in [0, 1) from the generator's 53 top bits: the same
// sequence on every platform (the standard distributions are not).
double uniform01(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }

// The parameter in which the reflection is a Moebius map of one part: the
// ladder's input impedance is bilinear in any one branch's impedance, which
// is linear in an inductance and in the inverse of a capacitance (the loss
// resistance taken as it is at the value the map is fitted at).
double mapParameter(const VariedPart& v, double value) { return v.capacitor ? 1 / value : value; }

// Gamma(z) = (a z + b) / (c z + d) through three points (z real).
struct Moebius {
  Complex a, b, c, d;
  bool finite() const {
    for (const Complex& v : {a, b, c, d})
      if (!std::isfinite(v.real()) || !std::isfinite(v.imag())) return false;
    return true;
  }
};
Moebius moebiusThrough(double z1, Complex w1, double z2, Complex w2, double z3, Complex w3) {
  const Complex alpha = (w2 - w3) / (w2 - w1);
  const double beta = (z2 - z3) / (z2 - z1);
  return {alpha * w1 - beta * w3, -alpha * w1 * z3 + beta * z1 * w3, alpha - beta,
          -alpha * z3 + beta * z1};
}

// The z > 0 where |Gamma(z)| is least, and |Gamma|^2 there: the ratio of
// the quadratics |a z + b|^2 / |c z + d|^2 is stationary where
// (al de - be ga) z^2 + 2 (al ep - ka ga) z + (be ep - ka de) = 0.
struct BestSetting {
  double z = 0, gamma2 = 0;
};
std::optional<BestSetting> bestSetting(const Moebius& m) {
  const double al = std::norm(m.a), be = 2 * (m.a * std::conj(m.b)).real(), ka = std::norm(m.b);
  const double ga = std::norm(m.c), de = 2 * (m.c * std::conj(m.d)).real(), ep = std::norm(m.d);
  auto ratio = [&](double z) { return ((al * z + be) * z + ka) / ((ga * z + de) * z + ep); };
  const double A = al * de - be * ga, B = 2 * (al * ep - ka * ga), C = be * ep - ka * de;
  double roots[2];
  int n = 0;
  if (A == 0) {
    if (B != 0) roots[n++] = -C / B;
  } else {
    const double disc = B * B - 4 * A * C;
    if (disc >= 0) {
      const double q = -0.5 * (B + std::copysign(std::sqrt(disc), B));
      roots[n++] = q / A;
      if (q != 0) roots[n++] = C / q;
    }
  }
  std::optional<BestSetting> best;
  for (int i = 0; i < n; ++i) {
    if (!(roots[i] > 0) || !std::isfinite(roots[i])) continue;
    const double r = ratio(roots[i]);
    if (std::isfinite(r) && (!best || r < best->gamma2)) best = BestSetting{roots[i], r};
  }
  return best;
}

// The narrowest window of the sorted values that holds `need` of them.
std::optional<std::pair<double, double>> narrowestWindow(const std::vector<double>& sorted,
                                                         std::size_t need) {
  if (need == 0 || sorted.size() < need) return std::nullopt;
  std::size_t best = 0;
  for (std::size_t i = 1; i + need <= sorted.size(); ++i)
    if (sorted[i + need - 1] - sorted[i] < sorted[best + need - 1] - sorted[best]) best = i;
  return std::pair{sorted[best], sorted[best + need - 1]};
}

}  // namespace

double CoilTurns::inductance(double n) const {
  return solenoidInductance(n, innerDiameter + wire, length, wire);
}

double CoilTurns::turnsFor(double L) const {
  // The inductance rises with the turns on the same former: bisection.
  double lo = turns / 4, hi = turns * 4;
  if (!(inductance(lo) < L)) return lo;
  if (!(inductance(hi) > L)) return hi;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    (inductance(mid) < L ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

ToleranceSection toleranceAnalysis(const std::vector<Part>& parts,
                                   const std::vector<VariedPart>& varied, const Termination& load,
                                   const Termination& device, double f0, const ToleranceRun& run) {
  ToleranceSection t;
  t.seed = run.seed;
  t.trials = std::max(run.trials, 1);
  t.parts = varied;
  for (const Part& p : parts) t.lossy = t.lossy || p.Qu > 0;
  const Complex zL = load.at(f0), zD = device.at(f0);
  std::vector<Part> work = parts;
  auto rlOf = [&](const std::vector<Part>& ps) {
    return returnLossDb(std::abs(gammaAt(ps, zL, zD, f0)));
  };
  t.nominalDb = rlOf(work);
  // The corners: every part at the top of its range, then at the bottom.
  for (const VariedPart& v : varied) work[v.index].e.value = v.hi;
  t.cornerPlusDb = rlOf(work);
  for (const VariedPart& v : varied) work[v.index].e.value = v.lo;
  t.cornerMinusDb = rlOf(work);

  // The builds: each varied part drawn in turn, build after build.
  const std::size_t N = static_cast<std::size_t>(t.trials), P = varied.size();
  std::mt19937_64 rng(run.seed);
  std::vector<double> drawn(N * P);
  std::vector<Complex> gamma(N);
  std::vector<double> rl(N), norm2(N);
  // Across a band: the load and the device at each of its frequencies, and
  // each build's largest |Gamma|^2 among them.
  const bool band = run.bandHi > run.bandLo && run.bandLo > 0;
  struct BandPoint {
    double f;
    Complex zL, zD;
  };
  std::vector<BandPoint> bandPoints;
  if (band) {
    t.bandLo = run.bandLo;
    t.bandHi = run.bandHi;
    t.bandPoints = kBandYieldPoints;
    // The edges first: a build's worst usually lies at one of them, and a
    // build below the lowest limit there needs no more points.
    auto point = [&](double f) { return BandPoint{f, load.at(f), device.at(f)}; };
    bandPoints.push_back(point(run.bandLo));
    bandPoints.push_back(point(run.bandHi));
    for (int k = 1; k + 1 < kBandYieldPoints; ++k)
      bandPoints.push_back(
          point(run.bandLo + (run.bandHi - run.bandLo) * k / (kBandYieldPoints - 1)));
  }
  const double failsAll =
      std::pow(10.0, -*std::min_element(std::begin(kYieldLimitsDb), std::end(kYieldLimitsDb)) / 10);
  std::vector<double> bandNorm2(band ? N : 0);
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t k = 0; k < P; ++k) {
      const VariedPart& v = varied[k];
      drawn[i * P + k] = work[v.index].e.value = v.lo + (v.hi - v.lo) * uniform01(rng);
    }
    gamma[i] = gammaAt(work, zL, zD, f0);
    norm2[i] = std::norm(gamma[i]);
    rl[i] = returnLossDb(std::sqrt(norm2[i]));
    if (band) {
      // A point that gives no number counts as no match at all.
      double worst = 0;
      for (const BandPoint& b : bandPoints) {
        const double g2 = std::norm(reflection(inputImpedance(work, b.zL, b.f, f0), b.zD));
        worst = std::isnan(g2) ? INFINITY : std::max(worst, g2);
        if (worst > failsAll) break;
      }
      bandNorm2[i] = worst;
    }
  }
  auto share = [N](const std::vector<double>& g2s, double limit) {
    const double g2 = std::pow(10.0, -limit / 10);
    std::size_t pass = 0;
    for (double v : g2s) pass += v <= g2;
    const double p = static_cast<double>(pass) / static_cast<double>(N);
    return std::pair{p, std::sqrt(p * (1 - p) / static_cast<double>(N))};
  };
  for (double limit : kYieldLimitsDb) {
    YieldFigure y;
    y.limitDb = limit;
    std::tie(y.atF0, y.atF0Se) = share(norm2, limit);
    if (band) {
      const auto [p, se] = share(bandNorm2, limit);
      y.band = p;
      y.bandSe = se;
    }
    t.yields.push_back(y);
  }

  // The histogram in whole-dB bins over the builds' range, at most 60.
  const auto [mn, mx] = std::minmax_element(rl.begin(), rl.end());
  t.histogram.loDb = std::floor(*mn);
  const int bins = std::clamp(static_cast<int>(std::ceil(*mx) - t.histogram.loDb), 1, 60);
  t.histogram.counts.assign(static_cast<std::size_t>(bins), 0);
  for (double r : rl)
    ++t.histogram.counts[static_cast<std::size_t>(
        std::clamp(static_cast<int>(std::floor(r - t.histogram.loDb)), 0, bins - 1))];

  // The sensitivity: central differences of 0.1 % about the built values.
  for (const VariedPart& v : varied) work[v.index].e.value = v.nominal;
  constexpr double h = 1e-3;
  for (const VariedPart& v : varied) {
    work[v.index].e.value = v.nominal * (1 + h);
    const double up = rlOf(work);
    work[v.index].e.value = v.nominal * (1 - h);
    const double down = rlOf(work);
    work[v.index].e.value = v.nominal;
    const double s = (up - down) / (2 * h * 100);
    t.sensitivity.push_back({v.name, std::isfinite(s) ? s : 0});
  }
  std::stable_sort(t.sensitivity.begin(), t.sensitivity.end(),
                   [](const SensitivityRow& a, const SensitivityRow& b) {
                     return std::fabs(a.dbPerPercent) > std::fabs(b.dbPerPercent);
                   });

  // The trimmer: each varied part in turn made adjustable, every other part
  // as drawn, and each build tuned for its best match. A build comes back
  // when that best match reaches 20 dB. The part chosen brings the most
  // builds back, then needs the narrowest range (relative to its value) for
  // 99 % of them: a small trimmer on a part the match is sensitive to.
  const double gTrim = std::pow(10.0, -kTrimLimitDb / 20);
  const std::size_t NT = std::min<std::size_t>(N, kTrimBuilds);
  const std::size_t need =
      static_cast<std::size_t>(std::ceil(kTrimShare * static_cast<double>(NT)));
  struct Candidate {
    std::size_t k;
    std::size_t recovered;
    std::pair<double, double> window;
    double width;
  };
  std::optional<Candidate> chosen;
  std::vector<double> settings;
  settings.reserve(NT);
  for (std::size_t k = 0; k < P; ++k) {
    const VariedPart& v = varied[k];
    const double z0 = mapParameter(v, v.nominal);
    settings.clear();
    for (std::size_t i = 0; i < NT; ++i) {
      for (std::size_t j = 0; j < P; ++j) work[varied[j].index].e.value = drawn[i * P + j];
      const double x = drawn[i * P + k];
      work[v.index].e.value = x * 0.97;
      const Complex g1 = gammaAt(work, zL, zD, f0);
      work[v.index].e.value = x * 1.03;
      const Complex g3 = gammaAt(work, zL, zD, f0);
      const Moebius m = moebiusThrough(mapParameter(v, x * 0.97) / z0, g1, mapParameter(v, x) / z0,
                                       gamma[i], mapParameter(v, x * 1.03) / z0, g3);
      if (!m.finite()) continue;
      const std::optional<BestSetting> best = bestSetting(m);
      if (!best || !(best->gamma2 <= gTrim * gTrim)) continue;
      const double value = v.capacitor ? v.nominal / best->z : v.nominal * best->z;
      // The map takes the loss resistance as fitted: near the limit the
      // ladder itself has the last word on whether the setting reaches it.
      if (best->gamma2 > 0.5 * gTrim * gTrim) {
        work[v.index].e.value = value;
        if (!(std::norm(gammaAt(work, zL, zD, f0)) <= gTrim * gTrim)) continue;
      }
      settings.push_back(value);
    }
    std::sort(settings.begin(), settings.end());
    const auto window = narrowestWindow(settings, need);
    if (!window) continue;
    const double width = (window->second - window->first) / v.nominal;
    const std::size_t recovered = settings.size();
    if (!chosen || recovered > chosen->recovered ||
        (recovered == chosen->recovered && width < chosen->width))
      chosen = Candidate{k, recovered, *window, width};
  }
  for (const VariedPart& v : varied) work[v.index].e.value = v.nominal;
  if (chosen) {
    const VariedPart& v = varied[chosen->k];
    Trimmer tr;
    tr.name = v.name;
    tr.recovered = static_cast<double>(need) / static_cast<double>(NT);
    const auto [a, b] = chosen->window;
    if (v.capacitor) {
      tr.unit = "pF";
      tr.from = a * 1e12;
      tr.to = b * 1e12;
    } else if (v.coil) {
      tr.unit = "turns";
      tr.from = v.coil->turnsFor(a);
      tr.to = v.coil->turnsFor(b);
    } else {
      tr.unit = "nH";
      tr.from = a * 1e9;
      tr.to = b * 1e9;
    }
    t.trimmer = tr;
  }
  return t;
}

}  // namespace zv::report
