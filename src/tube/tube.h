// Vacuum-tube stage calculator: currents from typed values or from sampled
// waveforms, lead inductances, and the stage's powers, dissipations,
// efficiency and load resistances for grid and cathode drive.
#pragma once

#include <array>

#include "state/session.h"

namespace zv {

// The 13 instantaneous currents (A) of one electrode read off the
// characteristics along the operating line, at 15 degree steps of the RF
// cycle from the crest of the drive: A B C D E F G F1 E1 D1 C1 B1 A1 for
// 0, 15, ..., 180 degrees.
using CurrentSamples = std::array<double, 13>;

// DC and peak fundamental component of one electrode's current, A.
struct CurrentComponents {
  double dc = 0;
  double fundamental = 0;
};

// Twelve-interval harmonic analysis over half a cycle (trapezoidal rule; the
// waveform is symmetric about the crest):
//   dc = [ (A + A1)/2 + B + B1 + C + C1 + D + D1 + E + E1 + F + F1 + G ] / 12
//   I1 = [ (A - A1) + 1.93 (B - B1) + 1.73 (C - C1) + 1.41 (D - D1)
//          + (E - E1) + 0.52 (F - F1) ] / 12
// The weights are 2 cos(15..75 degrees) rounded to two decimals, as the
// graphical method uses them; G has weight 2 cos 90 = 0.
CurrentComponents harmonicComponents(const CurrentSamples& samples);

// The currents of the stage, A: DC at full drive (Ib plate, Is screen, Ic
// grid) and peak fundamental (Ip1, Is1, Ig1).
struct TubeCurrents {
  double Ib = 0, Is = 0, Ic = 0;
  double Ip1 = 0, Is1 = 0, Ig1 = 0;
};

// Dialogue: reads the plate, (when Es > 0) screen and grid sample sets on
// the prompt line, shows the DC currents in Panel14 and returns all six
// components (screen ones 0 without a screen grid). A set is 13 numbers
// separated by blanks; a short line continues on the next one, and text
// after the 13th number is ignored. A set holding a word that is not a
// number, or a current beyond 1e9 A, is refused and asked again from its
// first value; so is a plate set whose DC or fundamental current is 0, since
// the load resistance and efficiency divide by them.
TubeCurrents analyseCurrents(Session& s, double Es);

// Inductance of a straight round wire at radio frequency, nH, from its
// length l and diameter d in mm:
//   L = 0.2 l (ln(4 l / d) - 1 + d / (2 l))
// written as 0.2 l (ln(4 l) - ln d - 1) + 0.1 d so that no intermediate
// overflows for extreme ratios. Requires l > 0 and d > 0; the result is then
// always positive.
double leadInductanceNh(double lengthMm, double diameterMm);

// Dialogue: asks the lead's length and diameter (a zero is refused and asked
// again), shows the inductance on the prompt line until Return, returns nH.
double leadInductance(Session& s);

// Everything the stage figures are computed from, SI units.
struct TubeStageInput {
  double omega = 0;         // rad/s
  double Ep = 0, Vp = 0;    // plate DC and peak RF voltage, V
  double Es = 0;            // screen DC voltage, V; 0 means a triode
  double Eg = 0, Vg = 0;    // grid DC voltage (magnitude) and peak RF voltage, V
  TubeCurrents I;           // A
  double gm = 0;            // S
  double Cgk = 0, Cgs = 0;  // F
  double Lk = 0, Ls = 0;    // H
};

// The stage figures. A figure that the input leaves undefined is not finite
// (see tubeStage).
struct TubeStageResult {
  double Pout = 0;    // plate RF output power, W
  double RL = 0;      // plate load resistance, ohm
  double Pin = 0;     // plate DC input power, W
  double Pd = 0;      // plate dissipation, W
  double eff = 0;     // plate efficiency, fraction
  double Pg = 0;      // grid dissipation, W
  double Ps = 0;      // screen dissipation, W (0 for a triode)
  double Rin = 0;     // grid-drive input resistance, ohm
  double Pdrive = 0;  // grid drive power, W
  double Rcath = 0;   // cathode-drive (grounded-grid) input resistance, ohm
  double Pk = 0;      // cathode drive power, W
};

// Stage figures:
//   Pout = Ip1 Vp / 2, RL = Vp / Ip1, Pin = Ep Ib, Pd = Pin - Pout,
//   eff = Pout / Pin, Pg = (Vg - Eg) Ic, Ps = Es Is.
// The input is loaded by the lead inductances through the transit of the
// electron stream: Rk = 1 / (w^2 gm Lk Cgk) and, with a screen grid,
// Rsc = 1 / (w^2 gm Ls Cgs); with grid current (Ic > 0) the grid itself adds
// Vg / Ig1 in parallel. Rin is the parallel combination, Pdrive = Vg^2/(2 Rin).
// Cathode drive: Rcath = (Vg / (Ip1 + Ig1 + Is1)) || Rk and
// Pk = (Ib + Is + Ic) Vg + Vg^2 / (2 Rk).
// The parallel combinations are summed as conductances, which gives the
// physical limits where a resistance form would meet 0/0: a grid or stream
// without fundamental current does not load the input, no drive voltage
// (Vg = 0) with fundamental current present is a short (resistance 0) and
// takes no drive power. What stays undefined is not finite: Rin or Rcath
// when negative (secondary-emission) currents cancel the total conductance,
// RL for Ip1 = 0, eff for Pin = 0.
TubeStageResult tubeStage(const TubeStageInput& in);

// Dialogue: asks the voltages, the currents (typed, or sampled through
// analyseCurrents), gm, the capacitances and the lead inductances, stores
// the screen voltage in the design state and shows the results in the
// panels. gm and the capacitances are refused when 0, like an out-of-range
// entry; so are a plate DC voltage and a typed plate current of 0.
void computeTubeStage(Session& s);

}  // namespace zv
