// Network A: a T of a series inductor at the device, a shunt capacitor Ct at
// the middle node and a series capacitor Cc to the load.
#include "networks/network_a.h"

#include <cmath>

#include "networks/compensation_calc.h"

namespace zv {

// The T rests on the virtual resistance Rv = (Q^2 + 1) Rs at the middle node:
// the device with its series reactance tuned to Q Rs has the parallel
// resistance Rv; the load branch Rl - j a Rl has the same; Ct supplies the
// difference of their parallel susceptances, (Q - a) / Rv.
NetworkAResult computeNetworkA(const NetworkAInput& in) {
  const double Q = in.Q, Rs = in.devRs;
  NetworkAResult r{};
  r.netX1 = -in.devXs;
  r.netX2 = Q * Rs;
  const double a = std::sqrt((Q * Q + 1) * Rs / in.Rl - 1);
  r.netX4 = a * in.Rl + in.loadXs;
  r.netX3 = (Q * Q + 1) * Rs / (Q - a);
  return r;
}

std::vector<LadderElement> ladderA(const NetworkAResult& r, double omega) {
  return ladderOf('a', 0, [&](std::string_view name, LadderElement::Kind kind) {
    if (name == "Cc") return capacitorOf(kind, r.netX4, omega);
    if (name == "Ct") return capacitorOf(kind, r.netX3, omega);
    return inductorOf(kind, r.netX1 + r.netX2, omega);  // L
  });
}

}  // namespace zv
