// Network E as a pure computation: L across the device, series Cc, Ct across the load.
// Plain structs in and out, SI units (ohm, rad/s, H, F); reactances as
// magnitudes (compensation_calc.h).
#pragma once

#include <vector>

#include "networks/ladder.h"

namespace zv {

struct NetworkEInput {
  double Rp, Xl;        // load, parallel form
  double devRp, devXp;  // device, parallel form
  double Q;
};
struct NetworkEResult {
  double Qm;
  double m3;      // Rl m2 - Rp Xd^2: the design exists only for m3 > 0
  bool possible;  // m3 > 0, Ct > 0 and Cc > 0
  double netCE1;  // -devXp
  double netCE2;  // Q / devRp
  double XL, L;
  double Xcc, Xct, Cc, Ct;  // valid when m3 > 0
};
NetworkEResult computeNetworkE(const NetworkEInput& in, double omega);
std::vector<LadderElement> ladderE(const NetworkEResult& r, double omega);
// The working Q above which network E exists for this device and load
// (0 when it exists for every Q): for Rp > Rl and a capacitive device it is
// Qd + Qm with Qd = Rp/|Xd|; the design needs |Xd Q + Rp| > |Xd| Qm.
double networkEMinimumQ(double Rl, double devRp, double devXp);

}  // namespace zv
