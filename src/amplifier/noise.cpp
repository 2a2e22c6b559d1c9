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
  const double g2 = std::norm(n.gammaOpt);
  // N grows without bound as rn goes to 0 (every source then gives nearly
  // NFmin, and each circle nears the unit circle); infinite N is that limit.
  const double N = dF * std::norm(1.0 + n.gammaOpt) / (4 * rn);
  if (std::isnan(N) || !(N == 0 || N + 1 - g2 >= 0)) return false;
  out.centre = n.gammaOpt / (1 + N);
  // sqrt(N (N + 1 - |Gopt|^2)) / (1 + N); above N = 1, where N^2 may
  // overflow, as sqrt(1 + (1 - |Gopt|^2) / N) N / (N + 1), which is 1 for an
  // infinite N.
  out.radius =
      N <= 1 ? std::sqrt(N * (N + 1 - g2)) / (1 + N) : std::sqrt(1 + (1 - g2) / N) / (1 + 1 / N);
  return true;
}

}  // namespace zv
