// Network D: a pi of C1 across the device, a series inductor L and C2 across
// the load.
#include "networks/network_d.h"

#include <cmath>

#include "networks/compensation_calc.h"

namespace zv {

// The pi with its Q defined at the device end: Xc1 = Rp/Q brings the device
// down to Rv = Rp/(Q^2 + 1), the load side Xc2' = Rl / sqrt(Rl/Rv - 1) brings
// the load's parallel resistance Rl to the same Rv, and L carries both series
// reactances. C1 also cancels the device's parallel reactance, C2 works in
// parallel with the load's.
NetworkDResult computeNetworkD(const NetworkDInput& in, double omega) {
  const double Rp = in.devRp, Rl = in.Rp, Q = in.Q, Xl = in.Xl;
  NetworkDResult r{};
  r.Cd = -1 / (omega * in.devXp);
  r.Qm = std::sqrt(Rp / Rl - 1);
  r.netX3 = Rp / Q;
  r.Xc2p = Rl * std::sqrt((Rp / Rl) / ((Q * Q + 1) - Rp / Rl));
  r.netDLine = (Q * Rp + Rp * Rl / r.Xc2p) / (Q * Q + 1);
  const double B2 = 1 / r.Xc2p + 1 / Xl;  // susceptance C2 must supply
  r.netX4 = 1 / B2;
  r.C1 = 1 / (omega * r.netX3) - r.Cd;
  r.C2 = B2 / omega;
  r.L = r.netDLine / omega;
  return r;
}

std::vector<LadderElement> ladderD(const NetworkDResult& r) {
  return ladderOf('d', 0, [&](std::string_view name, LadderElement::Kind kind) {
    const double value = name == "C1" ? r.C1 : name == "C2" ? r.C2 : r.L;
    return LadderElement{kind, value, 0};
  });
}

}  // namespace zv
