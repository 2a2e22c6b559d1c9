// Network B as a pure computation: series L and Cc from the device, shunt Ct across the load.
// Plain structs in and out, SI units (ohm, rad/s, H, F); reactances as
// magnitudes (compensation_calc.h).
#pragma once

#include <vector>

#include "networks/ladder.h"

namespace zv {

// The shunt capacitor works with the load's parallel form: Rp is the load's
// parallel resistance and Xl its parallel reactance, absorbed into Ct.
struct NetworkBInput {
  double Rp, Xl;  // load, parallel form
  double devRs, devXs;
  double Q;  // working Q
};
struct NetworkBResult {
  double x;      // shunt reactance of the plain L-section, Rp / Qm
  double netX1;  // -devXs
  double netX2;  // devRs Rp / x + Q devRs
  double netX3;  // Xct = x || Xl
  double netX4;  // Xcc = Q devRs
};
NetworkBResult computeNetworkB(const NetworkBInput& in);
std::vector<LadderElement> ladderB(const NetworkBResult& r, double omega);

}  // namespace zv
