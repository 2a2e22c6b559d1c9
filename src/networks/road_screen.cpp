// The network roads on the screen: the dialogue that answers a road's
// questions on the prompt line and writes each step's results into the
// panels, keeping the design state and the design record up to date as the
// results appear.
#include "networks/road_screen.h"

#include <cmath>

#include "networks/compensation_calc.h"
#include "networks/dialogue.h"
#include "networks/network_c.h"
#include "networks/network_d.h"
#include "networks/network_e.h"
#include "networks/network_ladder.h"
#include "networks/network_roads.h"
#include "networks/network_w.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "screen/schematics.h"

namespace zv {

namespace {

// The labels of the result blocks of A and B (Ct, Cc) and of W (C1, C2).
struct BlockLabels {
  const char* c1;     // " Ct = " / " C1 = "
  const char* c2;     // " pF, Cc = " / " pF, C2 = "
  const char* x1;     // " Xct = " / " Xc1 = "
  const char* x2;     // " Ohm   Xcc = " / " Ohm   Xc2 = "
  const char* corr1;  // "nH:Ct(c)=" / "nH:C1(c)="
  const char* corr2;  // "pF, Cc(c)=" / "pF, C2(c)="
};
constexpr BlockLabels kCtCc{
    " Ct = ", " pF, Cc = ", " Xct = ", " Ohm   Xcc = ", "nH:Ct(c)=", "pF, Cc(c)="};
constexpr BlockLabels kC1C2{
    " C1 = ", " pF, C2 = ", " Xc1 = ", " Ohm   Xc2 = ", "nH:C1(c)=", "pF, C2(c)="};

class ScreenRoad final : public RoadDialogue {
 public:
  explicit ScreenRoad(Session& s) : s_(s), st_(s.st), pass_(portsOf(s.st)) {}

  bool wantC3(const Road&) override {
    return askKey(s_, " Want Use Comp. Cap. C3 ? (y/N) = ") == 'y';
  }

  double workingQ(const Road& r, double proposal) override {
    if (r.network == 'd' || r.network == 'e') {
      st_.Qm = r.Qm;
      net::writeQFigures(s_, r.Qrl, r.Qm, r.ports.Qd);
    }
    selectPanel(s_, Panel::MessageLine);
    s_.write(" Minim. Working Q = " + fitted(proposal, 4, 1, 10));
    readValue(s_, st_.workingQ, 0, 1e12, " Working Q = ");
    return st_.workingQ;
  }

  double tuningCtPf(const Road&, double Cd, bool again) override {
    if (!again && Cd < 0) {
      selectPanel(s_, Panel::MessageLine);
      s_.write(" Minim. Tuning Cap. Ct = " + fixed(-Cd * 1e12, 4, 1) + " pF");
    }
    double Ct0 = 0;
    readValue(s_, Ct0, 0, 1e12, " Tuning Cap. Ct (pF) = ");
    return Ct0;
  }

  double designQ(const Road& r) override {
    selectPanel(s_, Panel::MessageLine);
    s_.write(" Minim. Design Q = " + fitted(r.c.minDesignQ, 4, 1, 10));
    // A design Q of 0 leaves the inductor undefined (XL = Rp/Q).
    readNonZero(s_, st_.workingQ, 0, 1e12, " Design Q = ");
    clearMessage(s_);
    return st_.workingQ;
  }

  double strayNh(const Road& r, Stray which) override {
    double Ls = 0;
    readValue(s_, Ls, 0, 1e12, strayPrompt(r.network, which));
    return Ls;
  }

  bool askAgain(const Road& r, RoadAsk what) override {
    if (what == RoadAsk::WorkingQ && (r.network == 'a' || r.network == 'b'))
      net::writeCompensationFigures(s_, r.Qrl, r.Qm, r.qd);
    return true;
  }

  bool anotherPass(const Road& r) override {
    const char* prompt =
        r.network == 'c' ? "  Change Working Q and Ct (y/N) = " : "  Change Working Q (y/N) = ";
    if (askKey(s_, prompt) != 'y') return false;
    if (r.network == 'a' || r.network == 'b') putPorts(st_, pass_);
    return true;
  }

  void impossible(const Road&, std::string_view message) override {
    net::endImpossible(s_, message);
  }

  void report(RoadStep step, const Road& r) override {
    // The state first, as any dialogue keeps it; the panels from it.
    keepRoadStep(st_, s_.saved, step, r);
    switch (step) {
      case RoadStep::PassBegins:
        passBegins(r);
        break;
      case RoadStep::LoadSetUp:
        break;
      case RoadStep::DeviceStepBegins:
        selectPanel(s_, Panel::PromptLine);
        break;
      case RoadStep::C3Decided:
        c3Decided(r);
        break;
      case RoadStep::C3Stray:
        c3Stray(r);
        break;
      case RoadStep::DeviceCompensated:
        selectPanel(s_, Panel::ImpedanceLine);
        s_.write(impedanceLineText(st_));
        net::writeCompensationFigures(s_, r.Qrl, r.Qm, r.qd);
        break;
      case RoadStep::NetworkBegins:
        clearMessage(s_);
        break;
      case RoadStep::WorkingQChosen:
        clearMessage(s_);
        net::writeWorkingQ(s_, r.workingQ, 5);
        break;
      case RoadStep::Figures:
        net::writeQFigures(s_, r.Qrl, r.c.Qm, r.c.Qdc);
        clearMessage(s_);
        break;
      case RoadStep::NoSolution:
        noSolution(r);
        break;
      case RoadStep::Designed:
        designed(r);
        break;
      case RoadStep::StrayApplied:
        strayApplied(r);
        break;
      case RoadStep::C4Shown:
        c4Shown(r);
        break;
      case RoadStep::C4Stray:
        selectPanel(s_, Panel::LeftBlock);
        s_.gotoXY(1, 3);
        if (r.LstrayC4Nh > 0) {
          s_.writeLn(" Lstray = " + fitted(r.LstrayC4Nh, 1, 1, 6) + " nH:");
          s_.write(" C4(com)= " + net::shown(r.ladder.c4.value * 1e12, 5, 1) + " pF");
        }
        break;
      case RoadStep::PassDone:
        passDone(r);
        break;
    }
  }

 private:
  static const char* strayPrompt(char network, Stray which) {
    if (which == Stray::C3) return " Stray Induct. of Cap. C3 (nH) : ";
    if (which == Stray::C4) return " Stray Induct. of Cap. C4 (nH) : ";
    switch (network) {
      case 'd':
        return " Stray Induct. of Cap. C1,C2 (nH) : ";
      case 'e':
        return " Stray Induct. of Cap. Ct,Cc (nH) : ";
      case 'w':
        return " Stray Induct. of C1,C2 (nH) : ";
      default:
        return " Stray Induct. of Ct,Cc (nH) : ";
    }
  }

  void passBegins(const Road& r) {
    switch (r.network) {
      case 'a':
      case 'b':
      case 'c':
        selectPanel(s_, Panel::PromptLine);
        break;
      case 'w':
        if (r.branch == 1) {
          schematicW1(s_, st_.loadName, st_.devName);
        } else {
          // After a first variant the cursor stands in another panel.
          selectPanel(s_, Panel::HeadPanel);
          schematicW2(s_, st_.loadName, st_.devName);
        }
        break;
      default:
        break;
    }
  }

  void c3Decided(const Road& r) {
    selectPanel(s_, Panel::MidBlock);
    s_.clrScr();
    if (!r.c3Offered) {
      s_.writeLn(" Cap. C3 Not Used ");
    } else if (r.device.c3Used) {
      s_.writeLn(" C3 = " + fixed(r.device.C3 * 1e12, 4, 1) + " pF");
      s_.textColor(2);
      s_.writeLn(" Xc3 = " + fitted(r.ports.device.Xp, 4, 1, 9) + " Ohm");
    } else {
      s_.clrScr();
      s_.writeLn("Com.Cap.C3 Avoided!");
    }
  }

  void c3Stray(const Road& r) {
    const double C3com = r.ladder.c3.value;
    if (r.LstrayC3Nh > 0) {
      selectPanel(s_, Panel::MidBlock);
      s_.gotoXY(1, 3);
      s_.writeLn(" Lstray = " + fitted(r.LstrayC3Nh, 1, 1, 6) + " nH: ");
      s_.write(" C3(com)= " + net::shown(C3com * 1e12, 5, 1) + " pF");
    }
  }

  void noSolution(const Road& r) {
    if (r.network == 'c') {
      showMessage(s_, "No Solut.Try New Ri,Xi,Ro,Q or Netw.!");
      selectPanel(s_, Panel::Panel14);
      s_.clrScr();
      return;
    }
    // W: the first variant may find nothing to compute once C4 has lifted
    // the load resistance to the device's; the second variant follows.
    clearMessage(s_);
    s_.write(r.branch == 1 ? " First Variant Not Possible (Rd<=Rl)"
                           : " No Variant Possible (Rd=Rl)");
  }

  // Panel14's first rows, before the stray question.
  void designed(const Road& r) {
    const double w = r.ports.omega;
    switch (r.network) {
      case 'a':
        ctCcBlock(r.a.netX3, r.a.netX4);
        break;
      case 'b':
        ctCcBlock(r.b.netX3, r.b.netX4);
        break;
      case 'c':
        designedC(r.c);
        break;
      case 'd': {
        const NetworkDResult& d = r.d;
        panel14();
        s_.writeLn(" L = " + net::shown(d.L * 1e9, 3, 1) + " nH");
        s_.writeLn(" C1 = " + net::shown(d.C1 * 1e12, 3, 1) +
                   " pF C2 = " + net::shown(d.C2 * 1e12, 3, 1) + " pF");
        s_.textColor(4);
        s_.writeLn(" Xc1 = " + net::shown(d.netX3, 3, 1) +
                   " Ohm   Xc2 = " + net::shown(d.netX4, 3, 1) + " Ohm");
        break;
      }
      case 'e':
        designedE(r.e);
        break;
      case 'w': {
        const NetworkWResult& n = r.w;
        // C3 has lifted the device to its parallel resistance, at or above
        // the load's: the first variant, with C1 and C3 both across the
        // device.
        if (r.branch == 2 && n.variant == 1) {
          selectPanel(s_, Panel::HeadPanel);
          schematicW1(s_, st_.loadName, st_.devName);
          s_.gotoXY(1, 3);
          s_.write(" LOAD    (C4)     C2    C1,(C3) DEVICE");
        }
        clearMessage(s_);
        net::writeWorkingQ(s_, st_.workingQ, 5);
        const double C1 = 1 / (w * n.netX2), C2 = 1 / (w * n.netX4);
        panel14();
        s_.writeLn(" L1 = " + fitted(st_.L1 * 1e9, 3, 1, 10) +
                   " nH, L2 = " + fitted(st_.L2 * 1e9, 3, 1, 10) + " nH");
        capacitorRows(kC1C2, C1, C2, n.netX2, n.netX4);
        break;
      }
      default:
        break;
    }
  }

  // Panel14 cleared for a new result block (the design record's network
  // has gone with the last results).
  void panel14() {
    selectPanel(s_, Panel::Panel14);
    s_.clrScr();
  }

  void ctCcBlock(double x3, double x4) {
    const double w = st_.freq.omega;
    panel14();
    s_.writeLn(" L = " + fitted(st_.L * 1e9, 3, 1, 10) + " nH");
    capacitorRows(kCtCc, 1 / (w * x3), 1 / (w * x4), x3, x4);
  }

  // Rows 2 and 3 of the A, B and W blocks.
  void capacitorRows(const BlockLabels& lb, double C1, double C2, double X1, double X2) {
    s_.writeLn(lb.c1 + net::shown(C1 * 1e12, 3, 1) + lb.c2 + net::shown(C2 * 1e12, 3, 1) + " pF");
    s_.textColor(4);
    s_.writeLn(lb.x1 + net::shown(X1, 3, 1) + lb.x2 + net::shown(X2, 3, 1) + " Ohm");
  }

  // Row 4 of the A, B and W blocks, after the stray question.
  void correctedRows(const BlockLabels& lb, double Ls, double C1, double C2, double X1, double X2) {
    const double w = st_.freq.omega;
    const bool undefined = !net::allFinite({C1, C2, X1, X2});
    const double Ccomp1 = strayCorrected(C1, Ls, w), Ccomp2 = strayCorrected(C2, Ls, w);
    if (Ls > 0) {
      selectPanel(s_, Panel::Panel14);
      s_.gotoXY(1, 4);
      s_.write(" " + fitted(Ls, 1, 1, 6) + lb.corr1 + net::shown(Ccomp1 * 1e12, 3, 1) + lb.corr2 +
               net::shown(Ccomp2 * 1e12, 3, 1) + "pF");
    }
    if (undefined || !net::allFinite({Ccomp1, Ccomp2})) net::noteNotNeeded(s_);
    selectPanel(s_, Panel::PromptLine);
  }

  void designedC(const NetworkCResult& c) {
    net::writeWorkingQ(s_, st_.workingQ, 4);
    clearMessage(s_);
    if (c.Ct < 0 || c.Cc < 0) s_.write("      Working Q Too Low!");
    panel14();
    s_.writeLn(" Tuning Cap. Ct = " + net::shown(c.Ct * 1e12, 3, 1) + " pF");
    s_.writeLn(" L = " + net::shown(c.L * 1e9, 3, 1) +
               " nH,  Cc = " + net::shown(c.Cc * 1e12, 3, 1) + " pF");
    s_.textColor(4);
    s_.writeLn(" Xct = " + net::shown(c.Xct, 3, 1) + " Ohm   Xcc = " + net::shown(c.Xcc, 3, 1) +
               " Ohm");
  }

  void designedE(const NetworkEResult& e) {
    clearMessage(s_);
    panel14();
    if (e.m3 < 0) {
      // No values exist to show: the message alone, and the way on is
      // another working Q.
      showMessage(s_, "Working Q Too Low or Not Possible!");
      return;
    }
    if (!e.possible) {
      showMessage(s_, "Working Q Too Low or Not Possible!");
      selectPanel(s_, Panel::Panel14);
    }
    s_.writeLn(" L = " + net::shown(e.L * 1e9, 3, 2) + " nH");
    s_.writeLn(" Ct = " + net::shown(e.Ct * 1e12, 3, 1) +
               " pF, Cc = " + net::shown(e.Cc * 1e12, 3, 1) + " pF");
    s_.textColor(4);
    s_.writeLn(" Xct = " + net::shown(e.Xct, 3, 1) + " Ohm   Xcc = " + net::shown(e.Xcc, 3, 1) +
               " Ohm");
  }

  // The corrected values after the stray question.
  void strayApplied(const Road& r) {
    const double w = r.ports.omega, Ls = r.LstrayNh;
    switch (r.network) {
      case 'a':
        correctedRows(kCtCc, Ls, 1 / (w * r.a.netX3), 1 / (w * r.a.netX4), r.a.netX3, r.a.netX4);
        break;
      case 'b':
        correctedRows(kCtCc, Ls, 1 / (w * r.b.netX3), 1 / (w * r.b.netX4), r.b.netX3, r.b.netX4);
        break;
      case 'w':
        correctedRows(kC1C2, Ls, 1 / (w * r.w.netX2), 1 / (w * r.w.netX4), r.w.netX2, r.w.netX4);
        break;
      case 'c': {
        const NetworkCResult& c = r.c;
        const double Ctc = strayCorrected(c.Ct, Ls, w), Ccc = strayCorrected(c.Cc, Ls, w);
        correctedPair(Ls, "nH:Ct(c)=", Ctc, "pF, Cc(c)=", Ccc, 3);
        if (!net::allFinite({c.Ct, c.L, c.Cc, c.Xct, c.Xcc, Ctc, Ccc})) net::noteNotNeeded(s_);
        break;
      }
      case 'd': {
        const NetworkDResult& d = r.d;
        const double C1c = strayCorrected(d.C1, Ls, w), C2c = strayCorrected(d.C2, Ls, w);
        correctedPair(Ls, "nH:C1(c)=", C1c, "pF, C2(c)=", C2c, 3);
        if (!net::allFinite({d.L, d.C1, d.C2, d.netX3, d.netX4, C1c, C2c})) net::noteNotNeeded(s_);
        break;
      }
      case 'e': {
        const NetworkEResult& e = r.e;
        const double Ctc = strayCorrected(e.Ct, Ls, w), Ccc = strayCorrected(e.Cc, Ls, w);
        correctedPair(Ls, "nH:Ct(c)=", Ctc, "pF, Cc(c)=", Ccc, 4);
        if (!net::allFinite({e.Ct, e.Cc, e.Xct, e.Xcc, Ctc, Ccc})) net::noteNotNeeded(s_);
        break;
      }
      default:
        break;
    }
  }

  // Row 4 of the C, D and E blocks: the two capacitors as corrected for a
  // stray inductance Ls, when there is one.
  void correctedPair(double Ls, const char* label1, double C1, const char* label2, double C2,
                     int width) {
    if (!(Ls > 0)) return;
    selectPanel(s_, Panel::Panel14);
    s_.gotoXY(1, 4);
    s_.write(" " + fixed(Ls, 1, 1) + label1 + net::shown(C1 * 1e12, width, 1) + label2 +
             net::shown(C2 * 1e12, width, 1) + "pF");
  }

  void c4Shown(const Road& r) {
    selectPanel(s_, Panel::LeftBlock);
    s_.clrScr();
    if (!r.load.useC4) {
      s_.clrScr();
      s_.writeLn(" Cap.C4 Not Used!");
      return;
    }
    s_.writeLn(" C4 = " + fitted(r.load.C4 * 1e12, 4, 1, 10) + " pF");
    s_.textColor(3);
    s_.writeLn(" Xc4 = " + fitted(1 / (r.ports.omega * r.load.C4), 4, 1, 9) + " Ohm");
  }

  void passDone(const Road& r) {
    switch (r.network) {
      case 'b':
        showLoadNote(s_);
        break;
      case 'c':
        selectPanel(s_, Panel::PromptLine);
        break;
      case 'w':
        // Only the second variant has C2 across the load.
        if (r.branch == 2 && r.ladder.variant == 2) showLoadNote(s_);
        break;
      default:
        break;
    }
  }

  Session& s_;
  DesignState& st_;
  // The ports a pass of A or B starts from, put back for another pass.
  const DesignPorts pass_;
};

}  // namespace

void showLoadNote(Session& s) {
  if (!(std::fabs(s.st.loadXp) < 1000000)) return;
  selectPanel(s, Panel::LeftBlock);
  s.clrScr();
  s.writeLn(" Load Impedance");
  s.writeLn(" Compensated By");
  s.write(" Circuit Capac.");
}

RoadPorts designPorts(const DesignState& st) {
  // Qrl and Qd as the state holds them: B, D and E show the load's Q as the
  // last load set-up of the run left it (a C4 design leaves it at 0), and D
  // and E the device's Q of the device as accepted.
  return {st.freq.omega,
          {st.Rl, st.loadXs, st.loadRp, st.loadXp},
          {st.devRs, st.devXs, st.devRp, st.devXp},
          st.Qrl,
          st.Qd};
}

std::unique_ptr<RoadDialogue> screenDialogue(Session& s) { return std::make_unique<ScreenRoad>(s); }

void designNetwork(Session& s) {
  DesignState& st = s.st;
  const std::string& ln = st.loadName;
  const std::string& dn = st.devName;
  switch (st.networkKey) {
    case 'a':
      schematicA(s, ln, dn);
      break;
    case 'b':
      schematicB(s, ln, dn);
      break;
    case 'c':
      schematicC(s, ln, dn);
      break;
    case 'd':
      schematicD(s, ln, dn);
      break;
    case 'e':
      schematicE(s, ln, dn);
      break;
    default:
      break;
  }
  (void)runRoad(st.networkKey, designPorts(st), *screenDialogue(s));
  // D and E leave the load as it is: the note on its compensation by the
  // circuit's own capacitor follows the last pass.
  if (st.networkKey == 'd' || st.networkKey == 'e') showLoadNote(s);
}

}  // namespace zv
