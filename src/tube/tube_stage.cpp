#include "tube/tube_stage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "screen/figure_text.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"
#include "tube/current_analysis.h"
#include "tube/lead_inductance.h"

namespace zv {

TubeStageResult tubeStage(const TubeStageInput& in) {
  const TubeCurrents& I = in.I;
  const double Vg = in.Vg;
  TubeStageResult r;

  r.Pout = I.Ip1 * in.Vp / 2;
  r.RL = in.Vp / I.Ip1;
  r.Pin = in.Ep * I.Ib;
  r.Pd = r.Pin - r.Pout;
  r.eff = r.Pout / r.Pin;
  r.Pg = (Vg - in.Eg) * I.Ic;
  r.Ps = in.Es * I.Is;

  // Input conductance for grid drive: the cathode lead (and the screen lead)
  // feeding back through gm, and the grid's own current.
  const double w2 = in.omega * in.omega;
  const double Gk = w2 * in.gm * in.Lk * in.Cgk;  // 1 / Rk
  double G = Gk;
  if (in.Es != 0) G += w2 * in.gm * in.Ls * in.Cgs;  // 1 / Rsc
  bool gridShort = false;
  if (I.Ic > 0 && I.Ig1 != 0) {
    if (Vg == 0)
      gridShort = true;  // Vg / Ig1 = 0
    else
      G += I.Ig1 / Vg;  // 1 / Rgr
  }
  r.Rin = gridShort ? 0.0 : 1 / G;
  // Vg^2 / (2 Rin); the grid's share Vg Ig1 / 2 vanishes with Vg.
  r.Pdrive = Vg * Vg * G / 2;

  // Cathode drive: the whole fundamental current of the stream flows through
  // the driving source, in parallel with the cathode-lead loading.
  const double Isum = I.Ip1 + I.Ig1 + I.Is1;
  double Gc = Gk;
  bool cathodeShort = false;
  if (Isum != 0) {
    if (Vg == 0)
      cathodeShort = true;
    else
      Gc += Isum / Vg;
  }
  r.Rcath = cathodeShort ? 0.0 : 1 / Gc;
  r.Pk = (I.Ib + I.Is + I.Ic) * Vg + Vg * Vg * Gk / 2;
  return r;
}

namespace {

constexpr double kMaxEntry = 1000000000;

double ask(Session& s, const char* prompt) {
  double v = 0;
  readValue(s, v, 0, kMaxEntry, prompt);
  return v;
}

// For entries a later formula divides by: a 0 is refused like an
// out-of-range entry.
double askNonZero(Session& s, const char* prompt) {
  double v = 0;
  readNonZero(s, v, 0, kMaxEntry, prompt);
  return v;
}

// A lead inductance in nH; 0 asks for the lead's dimensions instead.
double askLead(Session& s, const char* prompt) {
  const double v = ask(s, prompt);
  return v == 0 ? leadInductance(s) : v;
}

}  // namespace

void computeTubeStage(Session& s) {
  TubeStageInput in;
  in.omega = s.st.freq.omega;
  in.Ep = askNonZero(s, "Plate DC Voltage (V) = ");  // Pin = 0 leaves eff undefined
  in.Vp = ask(s, "Plate Peak RF Voltage (V) = ");
  in.Es = ask(s, "Screen DC Voltage (V) = ");
  in.Eg = ask(s, "Grid DC Voltage (V) = ");
  in.Vg = ask(s, "Grid Peak RF Voltage (V) = ");

  const bool sampled = askKey(s, "Current Computation (y/N) = ") == 'y';
  s.writeLn();
  TubeCurrents& I = in.I;
  if (sampled) {
    I = analyseCurrents(s, in.Es);
  } else {
    // With the fundamental taken as pi/2 times the DC value a zero plate
    // current leaves RL and eff undefined.
    I.Ib = askNonZero(s, "Max. Plate DC Current (mA) = ") / 1000;
    I.Ip1 = kProgramPi * I.Ib / 2;
    I.Ic = ask(s, "Max. Grid DC Current (mA) = ") / 1000;
    I.Ig1 = kProgramPi * I.Ic / 2;
  }
  const double Ib0 = ask(s, "Idle Plate DC Current (mA) = ") / 1000;
  in.gm = askNonZero(s, "Tube Transconductance (mS) = ") * 0.001;

  const bool screenGrid = in.Es != 0;
  double CgkPf = 0, CgsPf = 0, LkNh = 0, LsNh = 0;
  if (screenGrid) {
    if (!sampled) {
      I.Is = ask(s, "Max. Screen DC Current (mA) = ") / 1000;
      I.Is1 = kProgramPi * I.Is / 2;
    }
    CgkPf = askNonZero(s, "Grid to Cathode Capacitance (pF) = ");
    CgsPf = askNonZero(s, "Grid to Screen Capacitance (pF) = ");
    LkNh = askLead(s, "Cathode Lead Inductance (nH) (0 if calc.needed) = ");
    LsNh = askLead(s, "Screen Lead Inductance (nH) (0 if calc.needed) = ");
  } else {
    I.Is = 0;
    CgkPf = askNonZero(s, "Grid to Cathode Capacitance (pF) = ");
    LkNh = askLead(s, "Cath.or(grnd)Grid Lead Ind.(nH)(0 if calc.need)=");
  }
  in.Lk = LkNh * 1e-9;
  in.Ls = LsNh * 1e-9;
  in.Cgk = CgkPf * 1e-12;
  in.Cgs = CgsPf * 1e-12;

  const TubeStageResult r = tubeStage(in);
  // Every figure of the stage in a field of 5 with 1 decimal.
  Figures figures;
  auto f = [&](double v, std::string_view label) { return figures(v, 5, 1, label); };

  selectPanel(s, Panel::SchematicPanel);
  s.screen.textBackground(0);
  s.clrScr();
  for (Panel p : {Panel::MidBlock, Panel::LeftBlock}) {
    selectPanel(s, p);
    s.clrScr();
  }
  selectPanel(s, Panel::RightTop);
  s.clrScr();
  s.writeLn(" Plate DC Voltage = " + f(in.Ep, "Plate DC Voltage") + " V");
  s.writeLn(" Plate Peak RF Voltage = " + f(in.Vp, "Plate Peak RF Voltage") + " V");
  s.writeLn(" Plate Max. DC Current = " + f(I.Ib * 1000, "Plate Max. DC Current") + " mA");
  s.writeLn(" Plate Idle DC Current = " + f(Ib0 * 1000, "Plate Idle DC Current") + " mA");
  s.writeLn(" Plate Fund.Peak Current = " + f(I.Ip1 * 1000, "Plate Fund.Peak Current") + " mA");

  selectPanel(s, Panel::HeadPanel);
  s.writeLn(" Plate DC Input Power = " + f(r.Pin, "Plate DC Input Power") + " W");
  s.writeLn(" Plate Disipat. Power = " + f(r.Pd, "Plate Disipat. Power") + " W");
  s.writeLn(" Plate Efficiency = " + f(r.eff * 100, "Plate Efficiency") + " %");

  selectPanel(s, Panel::TitleLine);
  s.write(" Plate RF Output Power = " + f(r.Pout, "Plate RF Output Power") + " W");
  // The design report's part stress is given at this power.
  if (std::isfinite(r.Pout) && r.Pout > 0) s.st.tubePoutW = r.Pout;

  selectPanel(s, Panel::ImpedanceLine);
  s.write(" Plate Out.Load Resist.= " + f(r.RL, "Plate Out.Load Resist.") + " Ohm");

  // The screen block goes below the grid block, into RightBottom, so that
  // both stay readable.
  if (screenGrid) {
    selectPanel(s, Panel::RightBottom);
    s.clrScr();
    s.writeLn(" Screen DC Voltage = " + f(in.Es, "Screen DC Voltage") + " V");
    s.writeLn(" Screen Max. DC Current = " + f(I.Is * 1000, "Screen Max. DC Current") + " mA");
    s.writeLn(" Screen Fund.Peak Current = " + f(I.Is1 * 1000, "Screen Fund.Peak Current") + " mA");
    s.writeLn(" Screen to Grid Capacit. = " + f(in.Cgs * 1e12, "Screen to Grid Capacit.") + " pF");
    s.writeLn(" Screen Lead Inductance = " + f(in.Ls * 1e9, "Screen Lead Inductance") + " nH");
    s.writeLn(" Screeen Disipat. Power = " + f(r.Ps, "Screeen Disipat. Power") + " W");
  }

  selectPanel(s, Panel::RightMiddle);
  s.clrScr();
  s.writeLn(" Grid DC Voltage = " + f(in.Eg, "Grid DC Voltage") + " V");
  s.writeLn(" Grid Peak RF Voltage = " + f(in.Vg, "Grid Peak RF Voltage") + " V");
  s.writeLn(" Grid Max. DC Current = " + f(I.Ic * 1000, "Grid Max. DC Current") + " mA");
  s.writeLn(" Grid Fund.Peak Current = " + f(I.Ig1 * 1000, "Grid Fund.Peak Current") + " mA");
  s.writeLn(" Grid Disipat. Power = " + f(r.Pg, "Grid Disipat. Power") + " W");
  s.writeLn(" Grid Drive RF Power = " + f(r.Pdrive, "Grid Drive RF Power") + " W");
  s.textColor(14);
  s.write(" Grid Input Load Resist.= " + f(r.Rin, "Grid Input Load Resist.") + " Ohm");

  selectPanel(s, Panel::Panel14);
  s.clrScr();
  s.textColor(15);
  s.writeLn(" Cathode to Grid Capac. = " + f(in.Cgk * 1e12, "Cathode to Grid Capac.") + " pF");
  s.writeLn(" Cathode Lead Inductance = " + f(in.Lk * 1e9, "Cathode Lead Inductance") + " nH");
  s.writeLn(" Cathode Drive RF Power = " + f(r.Pk, "Cathode Drive RF Power") + " W");
  s.textColor(14);
  s.write(" Cathode Input Load Resist.= " + f(r.Rcath, "Cathode Input Load Resist.") + " Ohm");

  selectPanel(s, Panel::Panel12);
  s.clrScr();
  s.writeLn(" Tube Transconductance = " + f(in.gm * 1000, "Tube Transconductance") + " mS");

  figures.report(s);
}

}  // namespace zv
