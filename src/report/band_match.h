// A network's match across a band F1..F2 rather than at its one working
// frequency: the worst return loss of a ladder across the band, and the
// Bode-Fano bound of the load and of the device, which no lossless network
// of any order can beat.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report/circuit.h"

namespace zv::report {

// The lowest return loss across f1..f2 and where it is.
struct BandWorst {
  double rlDb = 0;  // held to 0 .. 99.9 like every return loss shown
  double atHz = 0;
  double vswr = 1;
};

// The worst return loss of the ladder between `load` and `device` across
// f1..f2: an even scan of the band (its edges and every measured point of
// the load inside it included), the lowest point refined between its
// neighbours by golden-section search.
BandWorst worstInBand(const std::vector<Part>& parts, const Termination& load,
                      const Termination& device, double f1, double f2, double f0);

// The Bode-Fano bound of a termination in its model around f0 (R with a
// series or a parallel C or L) over f1..f2: the largest return loss (dB) a
// lossless network can hold constant across the whole band,
// 20 log10(e) ln(1 / |Gamma|) from the integral the reactance sets:
//   parallel RC: int ln(1/|G|) dw        <= pi / (R C)
//   series RL:   int ln(1/|G|) dw        <= pi R / L
//   series RC:   int ln(1/|G|) dw / w^2  <= pi R C
//   parallel RL: int ln(1/|G|) dw / w^2  <= pi L / R
// none (no bound) for a model without reactance: a pure resistance can be
// matched over any band. A reactance alone (no resistance to deliver power
// to) gives 0 dB.
std::optional<double> bodeFanoBoundDb(const Termination& t, double f1, double f2);

// The VSWR of a return loss in dB.
double vswrOfReturnLoss(double rlDb);

}  // namespace zv::report
