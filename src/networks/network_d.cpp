// Network D: a pi of C1 across the device, a series inductor L and C2 across
// the load.
#include <cmath>

#include "networks/designs.h"
#include "networks/dialogue.h"
#include "networks/network_roads.h"
#include "networks/networks.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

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

// ---- Dialogue.

void designNetworkD(Session& s) {
  DesignState& st = s.st;
  const double w = st.omega;
  // C2 works across the load, so the pi transforms to the load's parallel
  // resistance.
  const double Rl = st.loadRp;
  clearMessage(s);
  if (st.devRp <= Rl) net::endImpossible(s, "(Rd<Rl)Try Netw.A,B,C or Exchange(Rd=Rl,Rl=Rd)!");
  net::requirePositive(s, {Rl});
  st.ladder.network = 'd';
  st.ladder.variant = 0;
  st.ladder.core.clear();
  for (;;) {
    st.Qm = minimumQ(st.devRp, Rl);
    for (;;) {
      net::writeQFigures(s, st.Qrl, st.Qm, st.Qd);
      selectPanel(s, Panel::MessageLine);
      s.write(" Minim. Working Q = " + fitted(st.Qm, 4, 1, 10));
      readValue(s, st.workingQ, 0, 1e12, " Working Q = ");
      if (st.workingQ > st.Qm) break;
    }
    clearMessage(s);
    net::writeWorkingQ(s, st.workingQ, 5);
    const NetworkDResult r = computeNetworkD({Rl, st.loadXp, st.devRp, st.devXp, st.workingQ}, w);
    st.netX3 = r.netX3;
    st.netX4 = r.netX4;
    st.netDLine = r.netDLine;
    st.L = r.L;
    selectPanel(s, Panel::Panel14);
    s.clrScr();
    st.record.network.reset();  // the last results leave the screen
    s.writeLn(" L = " + net::shown(r.L * 1e9, 3, 1) + " nH");
    s.writeLn(" C1 = " + net::shown(r.C1 * 1e12, 3, 1) +
              " pF C2 = " + net::shown(r.C2 * 1e12, 3, 1) + " pF");
    s.textColor(4);
    s.writeLn(" Xc1 = " + net::shown(r.netX3, 3, 1) + " Ohm   Xc2 = " + net::shown(r.netX4, 3, 1) +
              " Ohm");
    readValue(s, st.Lstray, 0, 1e12, " Stray Induct. of Cap. C1,C2 (nH) : ");
    const double C1c = strayCorrected(r.C1, st.Lstray, w);
    const double C2c = strayCorrected(r.C2, st.Lstray, w);
    if (st.Lstray > 0) {
      selectPanel(s, Panel::Panel14);
      s.gotoXY(1, 4);
      s.write(" " + fixed(st.Lstray, 1, 1) + "nH:C1(c)=" + net::shown(C1c * 1e12, 3, 1) +
              "pF, C2(c)=" + net::shown(C2c * 1e12, 3, 1) + "pF");
    }
    if (!net::allFinite({r.L, r.C1, r.C2, r.netX3, r.netX4, C1c, C2c})) net::noteNotNeeded(s);
    st.ladder.core = withStray(ladderD(r), st.Lstray, w);
    // The results on screen are the design now, whatever is asked next.
    recordNetwork(st, s.saved);
    st.changeQKey = static_cast<char>(askKey(s, "  Change Working Q (y/N) = "));
    if (st.changeQKey != 'y') return;
  }
}

}  // namespace zv
