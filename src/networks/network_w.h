// Network W as a pure computation: two L-sections meeting at Rm = sqrt(Rd Rl).
// Plain structs in and out, SI units (ohm, rad/s, H, F); reactances as
// magnitudes (compensation_calc.h).
#pragma once

#include <vector>

#include "networks/ladder.h"

namespace zv {

// Variant 1 (device resistance larger): C1 across the device absorbs its
// parallel reactance (Rd is its parallel resistance); L2 in series at the
// load absorbs the load's series reactance. Variant 2: L1 in series at the
// device absorbs the device's series reactance (Rd its series resistance);
// C2 across the load absorbs the load's parallel reactance (Rl its parallel
// resistance).
// The two sections meet at Rm = sqrt(Rd Rl) unless `split` places the
// middle resistance elsewhere between them: Rm = Rlow^(1 - split)
// Rhigh^split (0 < split < 1; 0: the geometric mean). Away from the mean
// one section's Q rises above the other's, and the network's working Q is
// half the larger.
struct NetworkWInput {
  int variant;    // 1 or 2
  double Rd, Xd;  // device: (devRp, devXp) for variant 1, (devRs, devXs) for 2
  double Rl, Xl;  // load: (Rl, loadXs) for variant 1, (loadRp, loadXp) for 2
  double split = 0;
};
struct NetworkWResult {
  int variant;
  double Rm, q;     // q: the larger of the two sections' Qs
  double netX1;     // XL1
  double netX2;     // Xc1
  double netX3;     // XL2
  double netX4;     // Xc2
  double workingQ;  // q / 2
};
NetworkWResult computeNetworkW(const NetworkWInput& in);
std::vector<LadderElement> ladderW(const NetworkWResult& r, double omega);

}  // namespace zv
