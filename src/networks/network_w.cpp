// The wideband network W: two cascaded L-sections meeting at Rm.
#include "networks/network_w.h"

#include <algorithm>
#include <cmath>

#include "networks/compensation_calc.h"

namespace zv {

// Both sections have the same Q, q = sqrt(Rm/Rlow - 1) with Rm^2 = Rd Rl,
// the smallest a two-step transformation allows. A shunt capacitor at a port
// works with that port's parallel form, a series inductor with its series
// form.
NetworkWResult computeNetworkW(const NetworkWInput& in) {
  NetworkWResult r{};
  r.variant = in.variant;
  if (in.split > 0 && in.split < 1) {
    // Each section its own Q: the device's between Rd and Rm, the load's
    // between Rm and Rl.
    const double lo = std::min(in.Rd, in.Rl), hi = std::max(in.Rd, in.Rl);
    r.Rm = std::exp((1 - in.split) * std::log(lo) + in.split * std::log(hi));
    if (in.variant == 1) {
      const double qd = std::sqrt(std::max(0.0, in.Rd / r.Rm - 1));
      const double ql = std::sqrt(std::max(0.0, r.Rm / in.Rl - 1));
      r.netX1 = qd * r.Rm;
      r.netX2 = 1 / (qd / in.Rd + 1 / in.Xd);
      r.netX3 = ql * in.Rl - in.Xl;
      r.netX4 = r.Rm / ql;
      r.q = std::max(qd, ql);
    } else {
      const double qd = std::sqrt(std::max(0.0, r.Rm / in.Rd - 1));
      const double ql = std::sqrt(std::max(0.0, in.Rl / r.Rm - 1));
      r.netX1 = qd * in.Rd - in.Xd;
      r.netX2 = r.Rm / qd;
      r.netX3 = ql * r.Rm;
      r.netX4 = 1 / (ql / in.Rl + 1 / in.Xl);
      r.q = std::max(qd, ql);
    }
    r.workingQ = r.q / 2;
    return r;
  }
  r.Rm = std::sqrt(in.Rd * in.Rl);
  if (in.variant == 1) {
    r.q = std::sqrt(std::max(0.0, r.Rm / in.Rl - 1));
    r.netX1 = r.q * r.Rm;
    r.netX3 = r.q * in.Rl - in.Xl;
    r.netX2 = 1 / (r.q / in.Rd + 1 / in.Xd);  // (Rd/q) || Xd
    r.netX4 = r.Rm / r.q;
  } else {
    r.q = std::sqrt(std::max(0.0, r.Rm / in.Rd - 1));
    r.netX1 = r.q * in.Rd - in.Xd;
    r.netX3 = r.q * r.Rm;
    r.netX2 = r.Rm / r.q;
    r.netX4 = 1 / (r.q / in.Rl + 1 / in.Xl);  // (Rl/q) || Xl
  }
  r.workingQ = r.q / 2;
  return r;
}

std::vector<LadderElement> ladderW(const NetworkWResult& r, double omega) {
  return ladderOf('w', r.variant, [&](std::string_view name, LadderElement::Kind kind) {
    if (name == "L1") return inductorOf(kind, r.netX1, omega);
    if (name == "C1") return capacitorOf(kind, r.netX2, omega);
    if (name == "L2") return inductorOf(kind, r.netX3, omega);
    return capacitorOf(kind, r.netX4, omega);  // C2
  });
}

}  // namespace zv
