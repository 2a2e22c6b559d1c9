// Single-layer air-core coil: turns, pitch and wire size for a given
// inductance, diameter and length, and the coil's unloaded Q.
#pragma once

#include "state/session.h"

namespace zv {

// One winding, from the inductance (H), the inner diameter and the length
// (mm), and the device and load resistances (ohm) that set the tap.
struct AirCoilWinding {
  double radicand = 0;   // n^2; the turns exist only when it is positive and finite
  double n = 0;          // turns (a real number)
  double pitch = 0;      // mm per turn
  double tapTurns = 0;   // from the cold end, sqrt(Rl/Rp) x n
  bool tooFlat = false;  // short-coil correction larger than the coil: no turns
  bool defined() const;
};

// Wheeler's single-layer formula L[uH] = r^2 n^2 / (9r + 10l), r the radius
// and l the length in inches, solved for n; a coil shorter than a third of
// its diameter takes the correction 9r + 10l - r^2/(5l).
AirCoilWinding windAirCoil(double L, double diameterMm, double lengthMm, double Rp, double Rl);

// The second coil L2 of network W, written at column 25 beside the first
// coil, whose results stay on screen.
void airCoil2(Session& s, double L, double devRp, double Rl);

}  // namespace zv
