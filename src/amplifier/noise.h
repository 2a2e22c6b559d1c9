// Noise of a two-port driven from a source reflection GammaS: the four noise
// parameters (NFmin, Gamma_opt, Rn) on a 50 ohm reference, the noise figure
// they give at a GammaS, and the circles of constant noise figure.
#pragma once

#include <complex>

#include "state/design_record.h"  // NoiseParams

namespace zv {

// F = Fmin + 4 rn |GS - Gopt|^2 / ((1 - |GS|^2) |1 + Gopt|^2), rn = Rn / 50,
// in dB. False (and `nfDb` untouched) for a source outside the unit circle,
// where no passive source lies and F has no meaning.
bool noiseFigureDb(const NoiseParams& n, std::complex<double> gammaS, double& nfDb);

struct NoiseCircle {
  std::complex<double> centre;
  double radius = 0;
};

// The GammaS giving the noise figure `nfDb` (at least NFmin) lie on a circle:
// N = (F - Fmin) |1 + Gopt|^2 / (4 rn), centre Gopt / (1 + N), radius
// sqrt(N (N + 1 - |Gopt|^2)) / (1 + N), computed so that both stay finite
// for any rn above zero (N may be infinite: the unit circle, centre 0).
// False when nfDb is below NFmin or rn is zero (every source then gives
// NFmin).
bool noiseCircle(const NoiseParams& n, double nfDb, NoiseCircle& out);

}  // namespace zv
