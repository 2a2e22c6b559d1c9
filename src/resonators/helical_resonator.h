// Helical resonator: a single-layer coil inside a round or square shield,
// its proportions fixed by the shield.
#pragma once
#include "state/session.h"

namespace zv {

// The helix for an inductance (H) in a shield of inner diameter (or side)
// Ds and inner length Hs (mm), with the device and load resistances (ohm).
struct Helix {
  double d = 0;         // coil mean diameter, 0.55 Ds, mm
  double b = 0;         // coil length, Hs - Ds/2, mm
  double N = 0;         // turns
  double pitch = 0;     // mm per turn
  double tapTurns = 0;  // sqrt(Rl/Rp) x N
  double Qround = 0;    // unloaded Q in a round shield
  double Qsquare = 0;   // in a square shield, 1.2 times as high
  bool defined() const;
};

// L[uH] = 0.6975 d^2 N^2 / b (d, b in m): the long solenoid's inductance
// reduced by the shield; with d = 0.55 Ds the reduction is 1 - (d/Ds)^2.
Helix designHelix(double L, double Ds, double Hs, double Rp, double Rl, double frequencyHz);

struct Session;

// The helix dialogue for one inductance; `coil` is 0 for a network's only
// inductor, 1 or 2 for network W's L1 and L2 (which the design record keeps
// apart).
void helicalResonatorOf(Session& s, double L, double devRp, double Rl, int coil);

// The shield must be longer than 1.1 times its diameter.
inline bool shieldLongEnough(double Ds, double Hs) { return 1.1 * Ds < Hs; }

// Dialogue: the helical resonator realising inductance L (H) of a network
// between a device of parallel resistance devRp and the load Rl (ohm).
void helicalResonator(Session& s, double L, double devRp, double Rl);

}  // namespace zv
