// The heatsink for a device, one of the side calculators offered after
// every design: the thermal path junction - case - heatsink - air. Pure
// computation (SI units) and its dialogue.
#pragma once

#include "state/session.h"

namespace zv {

struct HeatsinkResult {
  bool rthhComputed = false;
  double Rthh = 0;  // heatsink thermal resistance, K/W
  double Tc = 0;    // case temperature, Tc = Ta + P (Rcs + Rthh), deg C
  double Tj = 0;    // junction temperature, Tj = Tc + P Rjc, deg C
};

// With Rthh = 0 the largest heatsink resistance that keeps the junction at
// Tj: Rthh = (Tj - Ta) / P - Rjc - Rcs (negative when no heatsink can do
// it). Then, along the series path junction - case - heatsink - air,
// Tc = Ta + P (Rcs + Rthh) and Tj = Tc + P Rjc (the typed limit when Rthh was
// computed). With no dissipation (P = 0) that resistance is undefined (NaN:
// any heatsink will do) and Tc = Tj = Ta.
HeatsinkResult heatsink(double Ta, double Tj, double P, double Rjc, double Rcs, double Rthh);

// Dialogue: asks the temperatures, the power and the thermal resistances,
// shows in Panel22 the computed Rthh and the case temperature, or for a
// given Rthh the case and the junction temperature; repeats on 'y'.
void heatsinkCalc(Session& s);

}  // namespace zv
