// A two-way Wilkinson hybrid, one of the side calculators offered after
// every design: its impedances and its quarter-wave line or lumped
// equivalent. Pure computation (SI units) and its dialogue.
#pragma once

#include "state/session.h"

namespace zv {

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

}  // namespace zv
