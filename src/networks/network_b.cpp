// Network B: a series-resonant arm of L and Cc from the device and a shunt
// capacitor Ct across the load.
#include "networks/network_b.h"

#include <cmath>

#include "networks/compensation_calc.h"

namespace zv {

// An L-section from devRs up to the load's parallel resistance Rp: shunt
// reactance x = Rp / Qm at the load, series reactance devRs Qm; the series
// arm also cancels devXs, and Cc with its share Q devRs of the inductor sets
// the loaded Q without changing the net series reactance. Ct works in
// parallel with the load's own parallel reactance Xl.
NetworkBResult computeNetworkB(const NetworkBInput& in) {
  const double Rs = in.devRs, Rp = in.Rp;
  NetworkBResult r{};
  r.netX4 = in.Q * Rs;
  r.x = Rp * std::sqrt(Rs / (Rp - Rs));
  r.netX1 = -in.devXs;
  r.netX2 = Rs * Rp / r.x + r.netX4;
  r.netX3 = 1 / (1 / r.x + 1 / in.Xl);  // x || Xl
  return r;
}

std::vector<LadderElement> ladderB(const NetworkBResult& r, double omega) {
  return ladderOf('b', 0, [&](std::string_view name, LadderElement::Kind kind) {
    if (name == "Ct") return capacitorOf(kind, r.netX3, omega);
    if (name == "Cc") return capacitorOf(kind, r.netX4, omega);
    return inductorOf(kind, r.netX1 + r.netX2, omega);  // L
  });
}

}  // namespace zv
