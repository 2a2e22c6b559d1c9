#include "amplifier/noise.h"

#include <cmath>

namespace zv {

namespace {
double fromDb(double db) { return std::pow(10.0, db / 10); }
}  // namespace

bool noiseFigureDb(const NoiseParams& n, std::complex<double> gammaS, double& nfDb) {
  const double s2 = std::norm(gammaS);
  const double opt = std::norm(1.0 + n.gammaOpt);
  if (!(s2 < 1) || !(opt > 0)) return false;
  const double rn = n.rnOhm / 50;
  const double F = fromDb(n.nfminDb) + 4 * rn * std::norm(gammaS - n.gammaOpt) / ((1 - s2) * opt);
  if (!std::isfinite(F) || !(F > 0)) return false;
  nfDb = 10 * std::log10(F);
  return true;
}

bool noiseCircle(const NoiseParams& n, double nfDb, NoiseCircle& out) {
  const double rn = n.rnOhm / 50;
  const double dF = fromDb(nfDb) - fromDb(n.nfminDb);
  if (!(rn > 0) || !(dF >= 0)) return false;
  const double N = dF * std::norm(1.0 + n.gammaOpt) / (4 * rn);
  const double under = N * (N + 1 - std::norm(n.gammaOpt));
  if (!std::isfinite(N) || !(under >= 0)) return false;
  out.centre = n.gammaOpt / (1 + N);
  out.radius = std::sqrt(under) / (1 + N);
  return true;
}

}  // namespace zv
