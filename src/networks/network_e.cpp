// Network E: a shunt inductor across the device, a series capacitor Cc and
// a shunt capacitor Ct across the load.
#include "networks/network_e.h"

#include <cmath>

#include "networks/compensation_calc.h"
#include "networks/network_roads.h"

namespace zv {

// L (XL = Rp/Q) and the device together have the series equivalent
// Rp Xd^2/m2 + j Rp Xd m1/m2 (m1 = Xd Q + Rp, m2 = m1^2 + Xd^2). An L-section
// of Cc in series and Ct at the load transforms its conjugate to the load's
// parallel resistance Rl, which needs Rl above that series resistance:
// m3 = Rl m2 - Rp Xd^2 > 0. The series reactance left at the load node is
// Xd m4/m2 with m4 = sqrt(Rp m3).
NetworkEResult computeNetworkE(const NetworkEInput& in, double omega) {
  const double Rp = in.devRp, Xd = in.devXp, Rl = in.Rp, Xl = in.Xl, Q = in.Q;
  NetworkEResult r{};
  r.Qm = minimumQ(Rp, Rl);
  r.netCE1 = -Xd;
  const double m1 = Xd * Q + Rp;
  const double m2 = m1 * m1 + Xd * Xd;
  r.m3 = Rl * m2 - Rp * Xd * Xd;
  r.XL = Rp / Q;
  r.L = r.XL / omega;
  r.netCE2 = 1 / r.XL;
  if (r.m3 < 0) {
    r.possible = false;
    return r;
  }
  const double m4 = std::sqrt(Rp * r.m3);
  r.Xcc = (Xd / m2) * (Rp * m1 + m4);
  r.Cc = 1 / (omega * r.Xcc);
  const double num = Rp * Rl * Xd * Xl, den = Rp * Rl * Xd - m4 * Xl;
  r.Xct = num / den;
  r.Ct = den / (omega * num);
  r.possible = r.Ct >= 0 && r.Cc >= 0;
  return r;
}

std::vector<LadderElement> ladderE(const NetworkEResult& r, double omega) {
  return ladderOf('e', 0, [&](std::string_view name, LadderElement::Kind kind) {
    if (name == "Ct") return LadderElement{kind, r.Ct, 0};
    if (name == "Cc") return LadderElement{kind, r.Cc, 0};
    return inductorOf(kind, r.XL, omega);  // L
  });
}

double networkEMinimumQ(double Rl, double devRp, double devXp) {
  if (!(devRp > Rl) || !(devXp < 0)) return 0;
  return devRp / std::fabs(devXp) + std::sqrt(devRp / Rl - 1);
}

}  // namespace zv
