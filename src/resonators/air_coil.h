// Single-layer air-core coil: turns, pitch and wire size for a given
// inductance, diameter and length, and the coil's unloaded Q.
#pragma once

#include "state/session.h"

namespace zv {

// Nagaoka's coefficient K of a current sheet of diameter D and length len,
// as a function of x = D / len, by Lundin's closed form (within a few parts
// per million of the exact elliptic-integral value for every x > 0):
//   x <= 1: K = f1(x^2) - 4x / (3 pi)
//   x >  1: K = (2 / (pi x)) [(ln(4x) - 1/2) f1(1/x^2) + f2(1/x^2)]
//   f1(z) = (1 + 0.383901 z + 0.017108 z^2) / (1 + 0.258952 z)
//   f2(z) = 0.093842 z + 0.002029 z^2 - 0.000801 z^3
double nagaokaCoefficient(double diameterOverLength);

// Rosa's mutual-inductance correction B of a winding of n turns: what the
// mutual inductances between round turns fall short of those between the
// bands of the current sheet. 0 for one turn or less, rising to
// ln(2 pi) - 3/2 = 0.3379 for many turns (asymptotic series in 1/n).
double rosaMutualCorrection(double n);

// Inductance (H) of a single-layer coil of n turns of round wire of
// diameter `wire`, wound over `length` (so the pitch is length / n) with the
// wire's centre on `meanDiameter` (all in metres):
//   L = mu0 pi a^2 n^2 K(2a / length) / length - mu0 a n (A + B)
// a the mean radius, the current sheet less Rosa's round-wire corrections.
// A = 3/2 - ln(2 pitch / wire) compares a turn's self-inductance with that
// of its band of the sheet for current in the wire's skin: at radio
// frequencies the skin depth is far below the radius of any wire a coil is
// wound with, so the wire's internal inductance (Rosa's 5/4 for uniform
// current, less 1/4) is gone. B is rosaMutualCorrection(n).
double solenoidInductance(double n, double meanDiameter, double length, double wire);

// The wire of a spaced winding as the coil is proposed: the middle of the
// range shown (pitch / 2 to pitch / 1.6), pitch / 1.8.
inline constexpr double kSpacedWirePerPitch = 1 / 1.8;

// One winding, from the inductance (H), the inner diameter and the length
// (mm), and the device and load resistances (ohm) that set the tap.
struct AirCoilWinding {
  double n = 0;             // turns (a real number)
  double pitch = 0;         // mm per turn, length / n
  double meanDiameter = 0;  // mm: inner diameter + pitch / 1.8 (to the wire's centre)
  double tapTurns = 0;      // from the cold end, sqrt(Rl/Rp) x n
  bool solved = false;      // a number of turns gives the inductance
  bool tooFlat = false;     // not solved, though every inductance on the way was a number
  bool defined() const;
};

// The turns that give L when the coil is wound on the former of diameter
// `diameterMm` over `lengthMm` with wire of pitch / 1.8: n, the pitch and
// the mean diameter depend on each other and are solved together. Where
// several n give L (a few turns of very thick wire on a thin former can
// equal many thin ones) the most turns are taken, the thinnest wire. Not
// solved when no finite n gives L: tooFlat when the search ran out of turns
// with every inductance on the way a number, else the entries are beyond
// what the arithmetic holds.
AirCoilWinding windAirCoil(double L, double diameterMm, double lengthMm, double Rp, double Rl);

// The inductance (H) of the winding `w` on the same former and length when
// the wire fills the pitch (the close-wound wire, diameter = pitch).
double closeWoundInductance(const AirCoilWinding& w, double diameterMm, double lengthMm);

// Medhurst's self-capacitance (F) of a single-layer coil of mean diameter D
// and length len (mm): C = D[cm] (0.1126 len/D + 0.08 + 0.27 sqrt(D/len)) pF.
double coilSelfCapacitance(double meanDiameterMm, double lengthMm);

// The coil's self-resonant frequency estimate (Hz), 1 / (2 pi sqrt(L C))
// with the self-capacitance above; 0 when L or the dimensions leave none.
double coilSelfResonance(double L, double meanDiameterMm, double lengthMm);

// The second coil L2 of network W, written at column 25 beside the first
// coil, whose results stay on screen.
void airCoil2(Session& s, double L, double devRp, double Rl);

// Dialogue: the air-core coil realising inductance L (H) of a network
// between a device of parallel resistance devRp and the load Rl (ohm).
void airCoil(Session& s, double L, double devRp, double Rl);

}  // namespace zv
