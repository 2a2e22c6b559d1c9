#include "networks/ladder.h"

#include <cmath>

#include "state/constants.h"

namespace zv {

namespace {
using cd = std::complex<double>;
constexpr cd j{0, 1};
}  // namespace

bool isShunt(LadderElement::Kind k) {
  return k == LadderElement::ShuntL || k == LadderElement::ShuntC || k == LadderElement::ShuntR;
}
bool isCapacitor(LadderElement::Kind k) {
  return k == LadderElement::SeriesC || k == LadderElement::ShuntC;
}
bool isInductor(LadderElement::Kind k) {
  return k == LadderElement::SeriesL || k == LadderElement::ShuntL;
}

namespace {

// Reactance of the bare element (no stray, no loss) at w.
double bareReactance(const LadderElement& e, double w) {
  if (isInductor(e.kind)) return w * e.value;
  if (isCapacitor(e.kind)) {
    if (std::isinf(e.value)) return 0;
    if (e.value == 0) return -INFINITY;
    return -1 / (w * e.value);
  }
  return 0;
}

}  // namespace

double lossResistance(const LadderElement& e, double Qu, double f0) {
  if (!(Qu > 0)) return 0;
  const double w0 = kTwoPi * f0;
  const double x = std::fabs(bareReactance(e, w0) + w0 * e.strayH);
  return std::isfinite(x) ? x / Qu : 0;
}

cd elementImpedance(const LadderElement& e, double w, double r) {
  if (e.kind == LadderElement::SeriesR || e.kind == LadderElement::ShuntR)
    return cd(e.value + r, w * e.strayH);
  return cd(r, bareReactance(e, w) + w * e.strayH);
}

cd shuntAdmittance(const LadderElement& e, double w, double r) {
  if (e.kind == LadderElement::ShuntC && e.value == 0) return 0;
  if (e.kind == LadderElement::ShuntL && std::isinf(e.value)) return 0;
  if (e.kind == LadderElement::ShuntC && !std::isinf(e.value)) {
    // 1 / (R + 1/(jwC) + jwLs) = jwC / (1 - w^2 Ls C + jwRC)
    return j * (w * e.value) / cd(1 - w * w * e.strayH * e.value, w * r * e.value);
  }
  const cd z = elementImpedance(e, w, r);
  return std::abs(z) == 0 ? cd(1e30, 0) : 1.0 / z;
}

cd inputImpedance(const std::vector<LadderElement>& ladder, cd zLoad, double f,
                  const std::vector<double>& lossR) {
  const double w = kTwoPi * f;
  cd z = zLoad;
  for (std::size_t k = 0; k < ladder.size(); ++k) {
    const LadderElement& e = ladder[k];
    const double r = k < lossR.size() ? lossR[k] : 0;
    if (isShunt(e.kind))
      z = z / (1.0 + z * shuntAdmittance(e, w, r));
    else
      z += elementImpedance(e, w, r);
  }
  return z;
}

std::vector<LadderElement> fullLadder(const NetworkLadder& rec, bool withC4, bool withC3) {
  std::vector<LadderElement> out;
  if (withC4) out.push_back(rec.c4);
  out.insert(out.end(), rec.core.begin(), rec.core.end());
  if (withC3) out.push_back(rec.c3);
  return out;
}

cd matchReflection(cd zIn, cd zDev) { return (zIn - std::conj(zDev)) / (zIn + zDev); }

}  // namespace zv
