// The load set-up with C4 and the device compensation with C3: the steps
// that make an inductive load or device resistive before a network is built.
#include <cmath>

#include "networks/designs.h"
#include "networks/dialogue.h"
#include "networks/network_roads.h"
#include "networks/networks.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv {

void prepareLoad(Session& s) {
  DesignState& st = s.st;
  net::requirePositive(s, {st.loadRs, st.loadRp});
  const LoadSetUp ls = setUpLoad(st.loadRs, st.loadXs, st.loadRp, st.loadXp, st.omega);
  st.Qrl = ls.Qrl;
  st.Rl = ls.Rl;
  if (ls.useC4) {
    st.C4 = ls.C4;
    st.loadXp = ls.loadXp;
    st.loadXs = ls.loadXs;
    st.loadRs = ls.loadRs;
    st.loadMark = "<=";
    st.compMark = "COMP";
    st.ladder.c4 = compensationCapacitor(ls.C4, 0, st.omega);
  } else {
    st.loadMark = "  ";
  }
}

void showC4(Session& s) {
  DesignState& st = s.st;
  selectPanel(s, Panel::LeftBlock);
  s.clrScr();
  if (!(st.loadXp > 0)) {
    s.clrScr();
    s.writeLn(" Cap.C4 Not Used!");
    return;
  }
  s.writeLn(" C4 = " + fitted(st.C4 * 1e12, 4, 1, 10) + " pF");
  s.textColor(3);
  s.writeLn(" Xc4 = " + fitted(1 / (st.omega * st.C4), 4, 1, 9) + " Ohm");
  double Ls4 = 0;
  readValue(s, Ls4, 0, 1e12, " Stray Induct. of Cap. C4 (nH) : ");
  st.ladder.c4 = compensationCapacitor(st.C4, Ls4, st.omega);
  const double C4com = st.ladder.c4.value;
  selectPanel(s, Panel::LeftBlock);
  s.gotoXY(1, 3);
  if (Ls4 > 0) {
    s.writeLn(" Lstray = " + fitted(Ls4, 1, 1, 6) + " nH:");
    s.write(" C4(com)= " + net::shown(C4com * 1e12, 5, 1) + " pF");
  }
}

namespace net {

void writeCompensationFigures(Session& s, double Qm, double qd) {
  selectPanel(s, Panel::Panel12);
  s.write(" Qrl = " + fitted(s.st.Qrl, 5, 1, 5) + ",   Qm =" + fitted(Qm, 5, 1, 5) +
          ",   Qd = " + fitted(qd, 5, 1, 5));
}

double compensateDeviceAgainst(Session& s, double Rmatch) {
  DesignState& st = s.st;
  requirePositive(s, {st.devRs, st.devRp, Rmatch});
  selectPanel(s, Panel::PromptLine);
  st.Qm = minimumQ(Rmatch, st.devRs);
  double qd = std::fabs(st.devXs / st.devRs);
  if (!(st.devXp > 0)) {
    selectPanel(s, Panel::MidBlock);
    s.clrScr();
    s.writeLn(" Cap. C3 Not Used ");
    st.devMark = "  ";
  } else {
    const int k = askKey(s, " Want Use Comp. Cap. C3 ? (y/N) = ");
    selectPanel(s, Panel::MidBlock);
    s.clrScr();
    if (k == 'y') {
      const double Xc3 = st.devXp;
      const RoadDevice dc = deviceStep({st.devRs, st.devXs, st.devRp, st.devXp}, true, st.omega);
      s.writeLn(" C3 = " + fixed(dc.C3 * 1e12, 4, 1) + " pF");
      s.textColor(2);
      s.writeLn(" Xc3 = " + fitted(Xc3, 4, 1, 9) + " Ohm");
      st.devXp = dc.port.Xp;
      st.devXs = dc.port.Xs;
      st.devRs = dc.port.Rs;
      st.devMark = "=>";
      st.compMark = "COMP";
      readValue(s, st.Lstray, 0, 1e12, " Stray Induct. of Cap. C3 (nH) : ");
      st.ladder.c3 = compensationCapacitor(dc.C3, st.Lstray, st.omega);
      st.C3com = st.ladder.c3.value;
      if (st.Lstray > 0) {
        selectPanel(s, Panel::MidBlock);
        s.gotoXY(1, 3);
        s.writeLn(" Lstray = " + fitted(st.Lstray, 1, 1, 6) + " nH: ");
        s.write(" C3(com)= " + shown(st.C3com * 1e12, 5, 1) + " pF");
      }
      st.Qm = minimumQ(Rmatch, st.devRs);
      qd = std::fabs(st.devXs / st.devRs);
    } else {
      s.clrScr();
      s.writeLn("Com.Cap.C3 Avoided!");
      st.devMark = "  ";
    }
  }
  selectPanel(s, Panel::ImpedanceLine);
  s.write(impedanceLineText(st));
  writeCompensationFigures(s, st.Qm, qd);
  return qd;
}

}  // namespace net

void compensateDevice(Session& s) { net::compensateDeviceAgainst(s, s.st.Rl); }

}  // namespace zv
