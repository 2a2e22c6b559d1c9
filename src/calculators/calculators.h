// The three side calculators offered after every design: a self-resonant RF
// choke, a two-way Wilkinson hybrid and a heatsink. Each is a pure
// computation (SI units) and a dialogue.
#pragma once

#include "state/session.h"

namespace zv {

// ---- Resonant choke -------------------------------------------------------

// Self-resonance coefficient k of a single-layer winding by its
// length-to-diameter ratio r: the wire of a winding resonates (as a quarter
// wave folded into a helix) at f = c / (k W). Each band of the table excludes
// its lower bound and includes its upper one.
double chokeCoefficient(double ratio);

struct ChokeDesign {
  double D = 0;      // former's inner diameter, m
  double Lc = 0;     // winding length, m
  double ratio = 0;  // Lc / D
  double k = 0;      // self-resonance coefficient
  double W = 0;      // wire length, m
  double N = 0;      // number of turns
  double d = 0;      // wire diameter for a close-wound winding, m
};

// W = 3e8 / (f k); N = W / (pi D); d = Lc / N, then refined with the turn
// diameter taken at the wire's centre, N = W / ((d/2 + D) pi), d = Lc / N, in
// double steps until the second step no longer shrinks d by 1 mm or more
// (after the first pass for any real winding). The ratio is taken from the
// typed millimetres, so a typed boundary ratio falls in the band it names.
// Requires diameterMm > 0 and frequency > 0.
ChokeDesign resonantChoke(double frequency, double diameterMm, double lengthMm);

// Dialogue: asks the inner diameter (0 is refused) and the winding length,
// shows the wire length, wire diameter and turns in Panel19 and the
// dimensions in Panel22, repeats on 'y' at its change question.
void resonantChokeCalc(Session& s);

// ---- Wilkinson hybrid -----------------------------------------------------

struct WilkinsonImpedances {
  double Zsum = 0, Zside = 0, Zline = 0;  // ohm
};

// Completes Zline^2 = 2 Zsum Zside: a Zsum of 0 is computed from Zside and
// Zline, else a Zside of 0 from Zsum and Zline, else Zline from the ports.
// Requires Zside > 0 when Zsum is computed.
WilkinsonImpedances completeWilkinson(double Zsum, double Zside, double Zline);

struct WilkinsonLine {
  double lengthMm = 0;  // quarter-wave line, vf lambda / 4, mm
  double Rbal = 0;      // balancing resistor 2 Zside, ohm
  double LwilkNh = 0;   // lumped series inductance Zline / w, nH
  double CwilkPf = 0;   // lumped shunt capacitance 1 / (Zline w), pF
};

// The line of a hybrid with the given impedances, for a velocity factor vf
// at angular frequency omega and free-space wavelength (m). Requires
// Zline > 0.
WilkinsonLine wilkinsonLine(const WilkinsonImpedances& z, double vf, double omega,
                            double wavelength);

// Dialogue: asks two of the three impedances (the one given as 0 is
// computed; a 0 that would be divided by is refused) and the velocity
// factor, shows the hybrid in Panel19, repeats on 'y'.
void wilkinsonHybridCalc(Session& s, double omega, double wavelength);

// ---- Heatsink -------------------------------------------------------------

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
