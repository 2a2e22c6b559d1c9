#include "entry/impedance.h"

#include <cmath>

#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"

namespace zv {

void seriesToParallel(double Rs, double Xs, double& Rp, double& Xp) {
  Rp = (Rs * Rs + Xs * Xs) / Rs;
  Xp = (Xs * Xs + Rs * Rs) / Xs;
}

void parallelToSeries(double Rp, double Xp, double& Rs, double& Xs) {
  Rs = Rp / (Rp * Rp / (Xp * Xp) + 1);
  Xs = Xp / (Xp * Xp / (Rp * Rp) + 1);
}

void reflectionToSeries(double m, double phi, double& Rs, double& Xs) {
  // |1 - G|^2 = (m^2 + 1) - 2m cos(phi), written as (m - 1)^2 + 4m sin^2(phi/2)
  // so that a magnitude near 1 at a phase near 0 does not cancel to zero.
  const double h = std::sin(phi / 2);
  const double D = (m - 1) * (m - 1) + 4 * m * h * h;
  Rs = ((1 - m * m) * 50) / D;
  Xs = ((2 * m * std::sin(phi)) * 50) / D;
}

void enterSeriesForm(Session& s, double& Rs, double& Xs) {
  readValue(s, Rs, 0, 1e+12, "  Series Resistance (Ohm) = ");
  Rs = Rs + kTypedZero;
  do {
    readValue(s, Xs, -1e+12, 1e+12, "  Series Reactance (Ohm) (Capac. Negative) = ");
    Xs = Xs - kTypedZero;
  } while (Xs == 0);
}

void enterParallelCapacitance(Session& s, double& Xp) {
  double C = 0;
  do {
    readValue(s, C, -1e+12, 1e+12, "  Parallel Capacitance (pF) = ");
  } while (C + 0.1 == 0);
  Xp = -1 / ((C + 0.1) * s.st.freq.omega * 1e-12);
}

void enterParallelForm(Session& s, double& Rp, double& Xp) {
  readValue(s, Rp, 0, 1e+12, "  Parallel Resistance (Ohm) = ");
  Rp = Rp + kTypedZero;
  const int k = askKeyHere(s, "  Parallel Reactance or Capacitance (r/C) = ");
  if (k == 'r') {
    do {
      readValue(s, Xp, -1e+12, 1e+12, "  Parallel Reactance (Ohm) (Capac. Negative) = ");
      Xp = Xp - kTypedZero;
    } while (Xp == 0);
  } else {
    enterParallelCapacitance(s, Xp);
  }
}

void enterReflection(Session& s, double& Rs, double& Xs) {
  const int dbKey = askKey(s, "  Magnitude in dB ? (y/N) = ");
  s.writeLn();
  double m = 0, phi = 0;
  for (;;) {
    readValue(s, m, -100, 100, "  Magnitude = ");
    if (m == 0) m = kTypedZero;
    if (dbKey == 'y') m = std::exp(std::log(10.0) * m / 20);
    // A magnitude below the stand-in for a typed zero is zero for every
    // purpose; taken as it is, its reactance of a few 1e-300 Ohm would make
    // the parallel form and C4's reactance overflow.
    if (std::fabs(m) < 1e-06) m = std::copysign(1e-06, m);
    // |G| = 1 is a lossless termination: no resistance, and at 0 degrees
    // no finite impedance at all.
    if (std::fabs(m) != 1) break;
  }
  readValue(s, phi, -180, 180, std::string("  Phase angle (") + std::string(kDeg) + ") = ");
  takeReflection(s, m, phi, Rs, Xs);
}

void takeReflection(Session& s, double m, double phiDeg, double& Rs, double& Xs) {
  double phi = phiDeg;
  if (m == 0) m = 1e-06;
  if (phi == 0) phi = -1e-06;
  phi = phi * kProgramPi / 180;
  reflectionToSeries(m, phi, Rs, Xs);
  selectPanel(s, Panel::ImpedanceLine);
  s.write(" Z = " + fitted(Rs, 8, 1, 10) + " " + (Xs < 0 ? "-" : "+") + " j " +
          fitted(std::fabs(Xs), 8, 1, 10) + " ohm");
}

}  // namespace zv
