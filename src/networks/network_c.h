// Network C as a pure computation: Ct and L across the device, series Cc to the load.
// Plain structs in and out, SI units (ohm, rad/s, H, F); reactances as
// magnitudes (compensation_calc.h).
#pragma once

#include <vector>

#include "networks/ladder.h"

namespace zv {

struct NetworkCInput {
  double Rl, loadXs;      // load as the plain path takes it (series form)
  double loadRp, loadXp;  // load as the design-Q path takes it (parallel form)
  double devRp, devXp;    // device, parallel form
  double Ct;              // typed tuning capacitance, F (offset included)
  double Qrl;             // load Q, raises the plain path's working Q
  double designQ = 0;     // design Q for the design-Q path (> 0)
};
struct NetworkCResult {
  double Cd;                     // capacitance of the device's parallel reactance, -1/(w Xd)
  double Xtot;                   // reactance of Ct + Cd (netCE1); infinite when they cancel
  double Qm;                     // sqrt(Rp/Rl - 1)
  double Qdc;                    // |Rp / Xtot|, shown as Qd
  bool designQPath;              // Qm^2 <= Qdc
  double minDesignQ;             // Qm + Qdc, proposed on the design-Q path
  bool noSolution = false;       // design-Q path: the load's series resistance exceeds Rp
  bool computed = false;         // element values below are valid
  double netCE2 = 0;             // susceptance of L, S
  double Ct = 0, Cc = 0, L = 0;  // F, F, H
  double Xct = 0, Xcc = 0;
  double workingQ = 0;
};
// With designQ = 0 on the design-Q path only the figures are filled in.
NetworkCResult computeNetworkC(const NetworkCInput& in, double omega);
std::vector<LadderElement> ladderC(const NetworkCResult& r);

}  // namespace zv
