// Vacuum-tube stage calculator: the stage's powers, dissipations,
// efficiency and load resistances for grid and cathode drive, from its
// voltages, currents, capacitances and lead inductances.
#pragma once

#include "state/session.h"
#include "tube/current_analysis.h"

namespace zv {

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
// analyseCurrents), gm, the capacitances and the lead inductances, and
// shows the results in the panels. gm and the capacitances are refused when 0, like an out-of-range
// entry; so are a plate DC voltage and a typed plate current of 0.
void computeTubeStage(Session& s);

}  // namespace zv
