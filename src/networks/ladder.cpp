#include "networks/ladder.h"

#include <cmath>

namespace zv {

namespace {
using cd = std::complex<double>;
constexpr cd j{0, 1};
}  // namespace

cd elementImpedance(const LadderElement& e, double w) {
  const cd stray = j * (w * e.strayH);
  switch (e.kind) {
    case LadderElement::SeriesL:
    case LadderElement::ShuntL:
      return j * (w * e.value) + stray;
    case LadderElement::SeriesC:
    case LadderElement::ShuntC:
      if (std::isinf(e.value)) return stray;
      return -j / (w * e.value) + stray;
    case LadderElement::SeriesR:
    case LadderElement::ShuntR:
      return cd(e.value, 0) + stray;
  }
  return 0;
}

cd inputImpedance(const std::vector<LadderElement>& ladder, cd zLoad, double f) {
  const double w = 2 * M_PI * f;
  cd z = zLoad;
  for (const LadderElement& e : ladder) {
    const bool shunt = e.kind == LadderElement::ShuntL || e.kind == LadderElement::ShuntC ||
                       e.kind == LadderElement::ShuntR;
    if (!shunt) {
      z += elementImpedance(e, w);
      continue;
    }
    // Admittance of the shunt branch; a capacitor of value 0 and an inductor
    // of infinite value carry no current.
    cd y;
    if (e.kind == LadderElement::ShuntC) {
      // 1 / (1/(jwC) + jwLs) = jwC / (1 - w^2 Ls C)
      y = std::isinf(e.value) ? 1.0 / elementImpedance(e, w)
                              : j * (w * e.value) / (1 - w * w * e.strayH * e.value);
    } else if (e.kind == LadderElement::ShuntL && std::isinf(e.value)) {
      y = 0;
    } else {
      y = 1.0 / elementImpedance(e, w);
    }
    z = z / (1.0 + z * y);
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
