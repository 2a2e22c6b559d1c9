// Network E: a shunt inductor across the device, a series capacitor Cc and
// a shunt capacitor Ct across the load.
#include <cmath>

#include "networks/designs.h"
#include "networks/dialogue.h"
#include "networks/network_roads.h"
#include "networks/networks.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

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

// ---- Dialogue.

void designNetworkE(Session& s) {
  DesignState& st = s.st;
  const double w = st.omega;
  // Ct works across the load: the L-section transforms to the load's
  // parallel resistance.
  const double Rl = st.loadRp;
  net::requirePositive(s, {st.devRp, Rl});
  st.ladder.network = 'e';
  st.ladder.variant = 0;
  st.ladder.core.clear();
  for (;;) {
    st.Qm = minimumQ(st.devRp, Rl);
    st.netCE1 = -st.devXp;
    // Below this Q no L-section exists at all; the proposal includes it.
    const double Qexist = networkEMinimumQ(Rl, st.devRp, st.devXp);
    for (;;) {
      net::writeQFigures(s, st.Qrl, st.Qm, st.Qd);
      const double Q0 = std::max({st.Qm, st.Qd, st.Qrl, Qexist});
      selectPanel(s, Panel::MessageLine);
      s.write(" Minim. Working Q = " + fitted(Q0, 4, 1, 10));
      readValue(s, st.workingQ, 0, 1e12, " Working Q = ");
      if (st.workingQ > st.Qm) break;
    }
    clearMessage(s);
    net::writeWorkingQ(s, st.workingQ, 5);
    const NetworkEResult r = computeNetworkE({Rl, st.loadXp, st.devRp, st.devXp, st.workingQ}, w);
    st.L = r.L;
    st.netCE2 = r.netCE2;
    clearMessage(s);
    selectPanel(s, Panel::Panel14);
    s.clrScr();
    st.record.network.reset();  // the last results leave the screen
    if (r.m3 < 0) {
      // No values exist to show: the message alone, and the way on is
      // another working Q.
      st.ladder.core.clear();
      showMessage(s, "Working Q Too Low or Not Possible!");
    } else {
      if (!r.possible) {
        showMessage(s, "Working Q Too Low or Not Possible!");
        selectPanel(s, Panel::Panel14);
      }
      s.writeLn(" L = " + net::shown(r.L * 1e9, 3, 2) + " nH");
      s.writeLn(" Ct = " + net::shown(r.Ct * 1e12, 3, 1) +
                " pF, Cc = " + net::shown(r.Cc * 1e12, 3, 1) + " pF");
      s.textColor(4);
      s.writeLn(" Xct = " + net::shown(r.Xct, 3, 1) + " Ohm   Xcc = " + net::shown(r.Xcc, 3, 1) +
                " Ohm");
      readValue(s, st.Lstray, 0, 1e12, " Stray Induct. of Cap. Ct,Cc (nH) : ");
      const double Ctc = strayCorrected(r.Ct, st.Lstray, w);
      const double Ccc = strayCorrected(r.Cc, st.Lstray, w);
      if (st.Lstray > 0) {
        selectPanel(s, Panel::Panel14);
        s.gotoXY(1, 4);
        s.write(" " + fixed(st.Lstray, 1, 1) + "nH:Ct(c)=" + net::shown(Ctc * 1e12, 4, 1) +
                "pF, Cc(c)=" + net::shown(Ccc * 1e12, 4, 1) + "pF");
      }
      if (!net::allFinite({r.Ct, r.Cc, r.Xct, r.Xcc, Ctc, Ccc})) net::noteNotNeeded(s);
      st.ladder.core = withStray(ladderE(r, w), st.Lstray, w);
    }
    // The results on screen are the design now, whatever is asked next.
    recordNetwork(st, s.saved);
    st.changeQKey = static_cast<char>(askKey(s, "  Change Working Q (y/N) = "));
    if (st.changeQKey != 'y') return;
  }
}

}  // namespace zv
