// Network A as a pure computation: T of series L at the device, shunt Ct, series Cc to the load.
// Plain structs in and out, SI units (ohm, rad/s, H, F); reactances as
// magnitudes (compensation_calc.h).
#pragma once

#include <vector>

#include "networks/ladder.h"

namespace zv {

struct NetworkAInput {
  double Rl;      // load resistance matched to (series form, or Rp after C4)
  double loadXs;  // load series reactance, absorbed into Cc
  double devRs, devXs;
  double Q;  // working Q, above Qm = sqrt(Rl/devRs - 1)
};
struct NetworkAResult {
  double netX1;  // -devXs, the part of L that cancels the device reactance
  double netX2;  // Q devRs
  double netX3;  // Xct
  double netX4;  // Xcc
};
NetworkAResult computeNetworkA(const NetworkAInput& in);
std::vector<LadderElement> ladderA(const NetworkAResult& r, double omega);

}  // namespace zv
