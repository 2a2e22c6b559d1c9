// Network D as a pure computation: pi of C1 across the device, series L, C2 across the load.
// Plain structs in and out, SI units (ohm, rad/s, H, F); reactances as
// magnitudes (compensation_calc.h).
#pragma once

#include <vector>

#include "networks/ladder.h"

namespace zv {

struct NetworkDInput {
  double Rp, Xl;        // load, parallel form
  double devRp, devXp;  // device, parallel form
  double Q;             // working Q at the device side, above Qm
};
struct NetworkDResult {
  double Qm;
  double Cd;        // capacitance of the device's parallel reactance
  double netX3;     // Xc1 = devRp / Q
  double Xc2p;      // Xc2' of the pi before the load's reactance is absorbed
  double netX4;     // Xc2 = Xc2' || Xl
  double netDLine;  // XL
  double C1, C2, L;
};
NetworkDResult computeNetworkD(const NetworkDInput& in, double omega);
std::vector<LadderElement> ladderD(const NetworkDResult& r);

}  // namespace zv
