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

bool typedSeries(double R, double X, double& Rs, double& Xs) {
  Rs = R + kTypedZero;
  Xs = X - kTypedZero;
  return Xs != 0;
}

bool typedParallelReactance(double R, double X, double& Rp, double& Xp) {
  return typedSeries(R, X, Rp, Xp);
}

bool typedParallelCapacitance(double Cpf, double omega, double& Xp) {
  if (Cpf + 0.1 == 0) return false;
  Xp = -1 / ((Cpf + 0.1) * omega * 1e-12);
  return true;
}

bool typedReflectionMagnitude(double typed, bool inDb, double& m) {
  m = typed;
  if (m == 0) m = kTypedZero;
  if (inDb) m = std::exp(std::log(10.0) * m / 20);
  // A magnitude below the stand-in for a typed zero is zero for every
  // purpose; taken as it is, its reactance of a few 1e-300 Ohm would make
  // the parallel form and C4's reactance overflow.
  if (std::fabs(m) < 1e-06) m = std::copysign(1e-06, m);
  // |G| = 1 is a lossless termination: no resistance, and at 0 degrees
  // no finite impedance at all.
  return std::fabs(m) != 1;
}

void enterSeriesForm(Session& s, double& Rs, double& Xs) {
  double R = 0, X = 0;
  readValue(s, R, 0, 1e+12, "  Series Resistance (Ohm) = ");
  do {
    readValue(s, X, -1e+12, 1e+12, "  Series Reactance (Ohm) (Capac. Negative) = ");
  } while (!typedSeries(R, X, Rs, Xs));
}

void enterParallelCapacitance(Session& s, double& Xp) {
  double C = 0;
  do {
    readValue(s, C, -1e+12, 1e+12, "  Parallel Capacitance (pF) = ");
  } while (!typedParallelCapacitance(C, s.st.freq.omega, Xp));
}

void enterParallelForm(Session& s, double& Rp, double& Xp) {
  double R = 0, X = 0;
  readValue(s, R, 0, 1e+12, "  Parallel Resistance (Ohm) = ");
  Rp = R + kTypedZero;
  const int k = askKeyHere(s, "  Parallel Reactance or Capacitance (r/C) = ");
  if (k == 'r') {
    do {
      readValue(s, X, -1e+12, 1e+12, "  Parallel Reactance (Ohm) (Capac. Negative) = ");
    } while (!typedParallelReactance(R, X, Rp, Xp));
  } else {
    enterParallelCapacitance(s, Xp);
  }
}

void enterReflection(Session& s, double& Rs, double& Xs) {
  const int dbKey = askKey(s, "  Magnitude in dB ? (y/N) = ");
  s.writeLn();
  double typed = 0, m = 0, phi = 0;
  do {
    readValue(s, typed, -100, 100, "  Magnitude = ");
  } while (!typedReflectionMagnitude(typed, dbKey == 'y', m));
  readValue(s, phi, -180, 180, std::string("  Phase angle (") + std::string(kDeg) + ") = ");
  takeReflection(s, m, phi, Rs, Xs);
}

void reflectionTaken(double m, double phiDeg, double& Rs, double& Xs) {
  double phi = phiDeg;
  if (m == 0) m = 1e-06;
  if (phi == 0) phi = -1e-06;
  phi = phi * kProgramPi / 180;
  reflectionToSeries(m, phi, Rs, Xs);
}

void takeReflection(Session& s, double m, double phiDeg, double& Rs, double& Xs) {
  reflectionTaken(m, phiDeg, Rs, Xs);
  selectPanel(s, Panel::ImpedanceLine);
  s.write(" Z = " + fitted(Rs, 8, 1, 10) + " " + (Xs < 0 ? "-" : "+") + " j " +
          fitted(std::fabs(Xs), 8, 1, 10) + " ohm");
}

}  // namespace zv
