// Network C: a parallel-resonant tank (Ct, L) across the device and a series
// capacitor Cc to the load.
#include <algorithm>
#include <cmath>

#include "networks/designs.h"
#include "networks/dialogue.h"
#include "networks/network_roads.h"
#include "networks/networks.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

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
  const double g = R * Xl / (R * R + Xl * Xl);
  const double Rls = Xl * g;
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

// ---- Dialogue.

namespace {

void showNetworkCResult(Session& s, const NetworkCResult& r) {
  DesignState& st = s.st;
  clearMessage(s);
  if (r.Ct < 0 || r.Cc < 0) s.write("      Working Q Too Low!");
  selectPanel(s, Panel::Panel14);
  s.clrScr();
  st.record.network.reset();  // the last results leave the screen
  s.writeLn(" Tuning Cap. Ct = " + net::shown(r.Ct * 1e12, 3, 1) + " pF");
  s.writeLn(" L = " + net::shown(r.L * 1e9, 3, 1) + " nH,  Cc = " + net::shown(r.Cc * 1e12, 3, 1) +
            " pF");
  s.textColor(4);
  s.writeLn(" Xct = " + net::shown(r.Xct, 3, 1) + " Ohm   Xcc = " + net::shown(r.Xcc, 3, 1) +
            " Ohm");
  readValue(s, st.Lstray, 0, 1e12, " Stray Induct. of Ct,Cc (nH) : ");
  const double Ctc = strayCorrected(r.Ct, st.Lstray, st.omega);
  const double Ccc = strayCorrected(r.Cc, st.Lstray, st.omega);
  if (st.Lstray > 0) {
    selectPanel(s, Panel::Panel14);
    s.gotoXY(1, 4);
    s.write(" " + fixed(st.Lstray, 1, 1) + "nH:Ct(c)=" + net::shown(Ctc * 1e12, 3, 1) +
            "pF, Cc(c)=" + net::shown(Ccc * 1e12, 3, 1) + "pF");
  }
  if (!net::allFinite({r.Ct, r.L, r.Cc, r.Xct, r.Xcc, Ctc, Ccc})) net::noteNotNeeded(s);
  st.ladder.core = withStray(ladderC(r), st.Lstray, st.omega);
}

}  // namespace

void designNetworkC(Session& s) {
  DesignState& st = s.st;
  const double w = st.omega;
  clearMessage(s);
  if (st.devRp <= st.Rl) net::endImpossible(s, "Not Possible! (Rp<=Rl) Try Netw. A,B,D");
  net::requirePositive(s, {st.Rl, st.loadRp});
  st.ladder.network = 'c';
  st.ladder.variant = 0;
  st.ladder.core.clear();
  for (;;) {
    NetworkCInput in{st.Rl, st.loadXs, st.loadRp, st.loadXp, st.devRp, st.devXp, 0, st.Qrl};
    const double Cd = -1 / (w * st.devXp);
    if (Cd < 0) {
      selectPanel(s, Panel::MessageLine);
      s.write(" Minim. Tuning Cap. Ct = " + fixed(-Cd * 1e12, 4, 1) + " pF");
    }
    // A Ct that exactly cancels an inductive device leaves the node without
    // a reactance to work with: asked again like an out-of-range entry.
    do {
      double Ct0 = 0;
      readValue(s, Ct0, 0, 1e12, " Tuning Cap. Ct (pF) = ");
      in.Ct = tuningCapacitance(Ct0);
    } while (in.Ct + Cd == 0);
    NetworkCResult r = computeNetworkC(in, w);
    st.Qm = r.Qm;
    st.netCE1 = r.Xtot;
    st.netCE2 = r.netCE2;
    net::writeQFigures(s, st.Qrl, r.Qm, r.Qdc);
    clearMessage(s);
    bool computed = true;
    if (r.designQPath) {
      selectPanel(s, Panel::MessageLine);
      s.write(" Minim. Design Q = " + fitted(r.minDesignQ, 4, 1, 10));
      // A design Q of 0 leaves the inductor undefined (XL = Rp/Q).
      readNonZero(s, st.workingQ, 0, 1e12, " Design Q = ");
      clearMessage(s);
      in.designQ = st.workingQ;
      r = computeNetworkC(in, w);
      if (r.noSolution) {
        showMessage(s, "No Solut.Try New Ri,Xi,Ro,Q or Netw.!");
        selectPanel(s, Panel::Panel14);
        s.clrScr();
        st.ladder.core.clear();  // nothing designed is left on screen
        computed = false;
      } else {
        st.netCE2 = r.netCE2;
      }
    } else {
      st.workingQ = r.workingQ;
    }
    if (computed) {
      st.L = r.L;
      net::writeWorkingQ(s, st.workingQ, 4);
      showNetworkCResult(s, r);
    }
    selectPanel(s, Panel::PromptLine);
    // The results on screen are the design now, whatever is asked next.
    recordNetwork(st, s.saved);
    st.changeQKey = static_cast<char>(askKey(s, "  Change Working Q and Ct (y/N) = "));
    if (st.changeQKey != 'y') return;
  }
}

}  // namespace zv
