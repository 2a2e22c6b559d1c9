// The working-Q dialogue of networks A and B and the result blocks of
// networks A, B and W.
#include <algorithm>
#include <cmath>

#include "networks/designs.h"
#include "networks/dialogue.h"
#include "networks/networks.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv {

namespace {

// Network B puts its shunt capacitor across the load, so it transforms to
// the load's parallel resistance; network A's series capacitor at the load
// works with the load as the set-up left it (Rl).
double matchResistance(const DesignState& st) { return st.networkKey == 'b' ? st.loadRp : st.Rl; }

struct BlockLabels {
  const char* c1;     // " Ct = " / " C1 = "
  const char* c2;     // " pF, Cc = " / " pF, C2 = "
  const char* x1;     // " Xct = " / " Xc1 = "
  const char* x2;     // " Ohm   Xcc = " / " Ohm   Xc2 = "
  const char* stray;  // the stray-inductance prompt
  const char* corr1;  // "nH:Ct(c)=" / "nH:C1(c)="
  const char* corr2;  // "pF, Cc(c)=" / "pF, C2(c)="
};

// Rows 2 to 4 of Panel14 and the stray correction, common to both blocks.
void capacitorRows(Session& s, const BlockLabels& lb, double C1, double C2, double X1, double X2) {
  DesignState& st = s.st;
  s.writeLn(lb.c1 + net::shown(C1 * 1e12, 3, 1) + lb.c2 + net::shown(C2 * 1e12, 3, 1) + " pF");
  s.textColor(4);
  s.writeLn(lb.x1 + net::shown(X1, 3, 1) + lb.x2 + net::shown(X2, 3, 1) + " Ohm");
  const bool undefined = !net::allFinite({C1, C2, X1, X2});
  readValue(s, st.Lstray, 0, 1e12, lb.stray);
  st.Ccomp1 = strayCorrected(C1, st.Lstray, st.omega);
  st.Ccomp2 = strayCorrected(C2, st.Lstray, st.omega);
  st.ladder.core = withStray(st.ladder.core, st.Lstray, st.omega);
  if (st.Lstray > 0) {
    selectPanel(s, Panel::Panel14);
    s.gotoXY(1, 4);
    s.write(" " + fitted(st.Lstray, 1, 1, 6) + lb.corr1 + net::shown(st.Ccomp1 * 1e12, 3, 1) +
            lb.corr2 + net::shown(st.Ccomp2 * 1e12, 3, 1) + "pF");
  }
  if (undefined || !net::allFinite({st.Ccomp1, st.Ccomp2})) net::noteNotNeeded(s);
  selectPanel(s, Panel::PromptLine);
}

}  // namespace

void chooseWorkingQ(Session& s) {
  DesignState& st = s.st;
  const double Rmatch = matchResistance(st);
  const double qd = net::compensateDeviceAgainst(s, Rmatch);
  for (;;) {
    const double Q0 = std::max({st.Qm, qd, st.Qrl});
    selectPanel(s, Panel::MessageLine);
    s.write(" Minim. Working Q = " + fitted(Q0, 4, 1, 10));
    readValue(s, st.workingQ, 0, 1e12, " Working Q = ");
    if (st.workingQ > st.Qm) break;
    net::writeCompensationFigures(s, st.Qm, qd);
  }
  clearMessage(s);
  net::writeWorkingQ(s, st.workingQ, 5);
  if (st.devRs >= Rmatch) net::endImpossible(s, "Not Possible! (Rs>=Rl) Try Netw. C or D !");
}

void showCtCcBlock(Session& s) {
  DesignState& st = s.st;
  const double w = st.omega;
  st.L1 = st.netX1 / w;
  st.L2 = st.netX2 / w;
  st.L = st.L1 + st.L2;
  const double Ct = 1 / (w * st.netX3), Cc = 1 / (w * st.netX4);
  selectPanel(s, Panel::Panel14);
  s.clrScr();
  st.record.network.reset();  // the last results leave the screen
  s.writeLn(" L = " + fitted(st.L * 1e9, 3, 1, 10) + " nH");
  capacitorRows(s,
                {" Ct = ", " pF, Cc = ", " Xct = ", " Ohm   Xcc = ",
                 " Stray Induct. of Ct,Cc (nH) : ", "nH:Ct(c)=", "pF, Cc(c)="},
                Ct, Cc, st.netX3, st.netX4);
}

void showWidebandBlock(Session& s) {
  DesignState& st = s.st;
  // The first variant may find nothing to compute once C4 has lifted the
  // load resistance to the device's; the second variant follows.
  if (st.ladder.network == 'w' && st.ladder.variant == 0) return;
  const double w = st.omega;
  st.L1 = st.netX1 / w;
  st.L2 = st.netX3 / w;
  const double C1 = 1 / (w * st.netX2), C2 = 1 / (w * st.netX4);
  selectPanel(s, Panel::Panel14);
  s.clrScr();
  st.record.network.reset();  // the last results leave the screen
  s.writeLn(" L1 = " + fitted(st.L1 * 1e9, 3, 1, 10) +
            " nH, L2 = " + fitted(st.L2 * 1e9, 3, 1, 10) + " nH");
  capacitorRows(s,
                {" C1 = ", " pF, C2 = ", " Xc1 = ", " Ohm   Xc2 = ",
                 " Stray Induct. of C1,C2 (nH) : ", "nH:C1(c)=", "pF, C2(c)="},
                C1, C2, st.netX2, st.netX4);
}

}  // namespace zv
