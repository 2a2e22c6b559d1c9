// Network C: a parallel-resonant tank (Ct, L) across the device and a series
// capacitor Cc to the load.
#include "networks/network_c.h"

#include <algorithm>
#include <cmath>

#include "networks/compensation_calc.h"

namespace zv {

// Plain path: the load branch Rl + jXls - jXcc has the parallel resistance
// Rp and the parallel reactance -r (r = Rp/Qm); L takes out that susceptance
// and the one of Ct + Cd, so the device sees Rp and the conjugate of its own
// reactance.
// Design-Q path: L is fixed by XL = Rp/Q; the load, taken in its parallel
// form Rp_l || jXl, has the series equivalent Rls + j Rp_l g; Cc supplies the
// L-section's series reactance Xser = sqrt(Rls (Rp - Rls)) plus Rp_l g, and
// Ct is what the node still needs: 1/Xct = 1/Xd + Q/Rp - Xser/(Rls Rp).
NetworkCResult computeNetworkC(const NetworkCInput& in, double omega) {
  const double Rp = in.devRp, Xd = in.devXp, Rl = in.Rl;
  NetworkCResult r{};
  r.Cd = -1 / (omega * Xd);
  const double Btot = omega * (in.Ct + r.Cd);  // susceptance of Ct + Cd
  r.Xtot = 1 / Btot;
  const double rr = Rp * std::sqrt(Rl / (Rp - Rl));
  r.Qm = std::sqrt(Rp / Rl - 1);
  r.Qdc = std::fabs(Rp * Btot);
  r.netCE2 = Btot + 1 / rr;
  r.designQPath = r.Qm * r.Qm <= r.Qdc;
  r.minDesignQ = r.Qm + r.Qdc;
  if (!r.designQPath) {
    r.Xcc = std::sqrt((Rp - Rl) * Rl) + in.loadXs;
    r.L = 1 / (omega * r.netCE2);
    r.workingQ = std::max({r.Qm, r.Qdc, in.Qrl});
    r.Ct = in.Ct;
    r.Cc = 1 / (omega * r.Xcc);
    r.Xct = 1 / (omega * r.Ct);
    r.computed = true;
    return r;
  }
  if (!(in.designQ > 0)) return r;
  const double Q = in.designQ, R = in.loadRp, Xl = in.loadXp;
  // The load's series form Rls + j R g; with no parallel reactance (Xl
  // infinite, after C4) it is R itself.
  const double g = std::isinf(Xl) ? 0 : R * Xl / (R * R + Xl * Xl);
  const double Rls = std::isinf(Xl) ? R : Xl * g;
  const double d1 = Xd * Q + Rp;
  if (Rp - Rls < 0) {
    r.noSolution = true;
    return r;
  }
  const double Xser = std::sqrt(Rls * (Rp - Rls));
  r.Xcc = R * g + Xser;
  r.Cc = 1 / (omega * r.Xcc);
  // Ct = -1/(w u), u = Rp Rls Xd / (Xser Xd - Rls d1), written so that a
  // vanishing denominator gives Ct = 0 rather than an infinite u.
  r.Ct = -(Xser * Xd - Rls * d1) / (omega * Rp * Rls * Xd);
  const double XL = Rp / Q;
  r.netCE2 = 1 / XL;
  r.L = 1 / (omega * r.netCE2);
  r.Xct = 1 / (omega * r.Ct);
  r.workingQ = Q;
  r.computed = true;
  return r;
}

std::vector<LadderElement> ladderC(const NetworkCResult& r) {
  return ladderOf('c', 0, [&](std::string_view name, LadderElement::Kind kind) {
    const double value = name == "Cc" ? r.Cc : name == "Ct" ? r.Ct : r.L;
    return LadderElement{kind, value, 0};
  });
}

}  // namespace zv
