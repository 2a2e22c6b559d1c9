#include "report/stress.h"

#include <cmath>

#include "report/circuit.h"
#include "state/constants.h"

namespace zv::report {

std::vector<StressRow> partStress1W(const std::vector<Part>& parts, Complex zLoad, double f0) {
  std::vector<StressRow> rows;
  const double w = kTwoPi * f0;
  if (!(zLoad.real() > 0) || !(w > 0)) return rows;
  // 1 W RMS in the load resistance, then walk towards the device.
  Complex i = 1 / std::sqrt(zLoad.real()), v = zLoad * i;
  for (const Part& p : parts) {
    const Element& e = p.e;
    const Complex zBranch = partImpedance(p, f0, f0);
    const Complex iPart = isShunt(e.kind) ? v / zBranch : i;
    // The reactance of the capacitance or inductance itself, without the
    // stray inductance and the loss resistance: what the rating is for.
    double x = 0;
    if (isCapacitor(e.kind))
      x = std::isinf(e.value) ? 0 : e.value == 0 ? INFINITY : -1 / (w * e.value);
    else if (isInductor(e.kind))
      x = w * e.value;
    const double iRms = std::abs(iPart);
    double vPeak = std::sqrt(2.0) * iRms * std::fabs(x);
    double var = iRms * iRms * x;
    if (!std::isfinite(x)) {
      // An open capacitor carries no current; the branch voltage stands on it.
      vPeak = std::sqrt(2.0) * std::abs(isShunt(e.kind) ? v : Complex(0));
      var = 0;
    }
    if (!isCapacitor(e.kind) && !isInductor(e.kind)) {
      vPeak = std::sqrt(2.0) * iRms * std::abs(zBranch);
      var = 0;
    }
    rows.push_back({p.name, vPeak, iRms, var});
    if (isShunt(e.kind))
      i += iPart;
    else
      v += i * zBranch;
  }
  return rows;
}

std::vector<HarmonicRow> harmonicAttenuation(const std::vector<Part>& parts,
                                             const Termination& load, const Termination& dev,
                                             double f0) {
  std::vector<HarmonicRow> rows;
  const double g0 = transducerGain(parts, load.at(f0), dev.at(f0), f0, f0);
  for (int n = 2; n <= 5; ++n) {
    const double f = n * f0;
    const double g = transducerGain(parts, load.at(f), dev.at(f), f, f0);
    double db = g > 0 && g0 > 0 ? 10 * std::log10(g0 / g) : 999;
    if (!std::isfinite(db)) db = 999;
    rows.push_back({n, std::min(db, 999.0)});
  }
  return rows;
}

}  // namespace zv::report
