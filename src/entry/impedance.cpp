#include "entry/impedance.h"

#include <cmath>

#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"

namespace zv {

// The series form of a reflection m at phiDeg degrees as typed, with the
// program's own pi as the entry takes it; `used` where it has no resistance
// or no finite value (|G| = 1).
std::complex<double> typedReflection(double m, double phiDeg, std::complex<double> used) {
  double Rs = 0, Xs = 0;
  reflectionToSeries(m, phiDeg * kProgramPi / 180, Rs, Xs);
  if (!(std::isfinite(Rs) && std::isfinite(Xs)) || Rs == 0) return used;
  return {Rs, Xs};
}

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

bool typedSeries(double R, double X, double& Rs, double& Xs, std::complex<double>* typed) {
  Rs = R + kTypedZero;
  Xs = X - kTypedZero;
  if (Xs == 0) return false;
  // A load of no resistance takes no power: the stand-in keeps one.
  if (typed) *typed = {R != 0 ? R : Rs, X};
  return true;
}

std::complex<double> typedParallel(double R, double Rp, double Xtyped, double Xp) {
  double Rs = 0, Xs = 0;
  // A resistance or a reactance of 0 across the side is a short: only the
  // stand-ins give it an impedance.
  if (R != 0 && Xtyped != 0)
    parallelToSeries(R, Xtyped, Rs, Xs);
  else
    parallelToSeries(Rp, Xp, Rs, Xs);
  return {Rs, Xs};
}

bool typedParallelReactance(double R, double X, double& Rp, double& Xp,
                            std::complex<double>* typed) {
  Rp = R + kTypedZero;
  Xp = X - kTypedZero;
  if (Xp == 0) return false;
  if (typed) *typed = typedParallel(R, Rp, X, Xp);
  return true;
}

bool typedParallelCapacitance(double Cpf, double omega, double& Xp) {
  if (Cpf + 0.1 == 0) return false;
  Xp = -1 / ((Cpf + 0.1) * omega * 1e-12);
  return true;
}

bool typedReflectionMagnitude(double typed, bool inDb, double& m, double* mTyped) {
  if (mTyped) *mTyped = inDb ? std::exp(std::log(10.0) * typed / 20) : typed;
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

void reflectionTaken(double m, double phiDeg, double& Rs, double& Xs, std::complex<double>* typed) {
  const double mTyped = m;
  double phi = phiDeg;
  if (m == 0) m = 1e-06;
  if (phi == 0) phi = -1e-06;
  phi = phi * kProgramPi / 180;
  reflectionToSeries(m, phi, Rs, Xs);
  if (typed) *typed = typedReflection(mTyped, phiDeg, {Rs, Xs});
}

void enterSeriesForm(Session& s, double& Rs, double& Xs, std::complex<double>* typed) {
  double R = 0, X = 0;
  readValue(s, R, 0, 1e+12, "  Series Resistance (Ohm) = ");
  do {
    readValue(s, X, -1e+12, 1e+12, "  Series Reactance (Ohm) (Capac. Negative) = ");
  } while (!typedSeries(R, X, Rs, Xs, typed));
}

void enterParallelCapacitance(Session& s, double& Xp) {
  double C = 0;
  do {
    readValue(s, C, -1e+12, 1e+12, "  Parallel Capacitance (pF) = ");
  } while (!typedParallelCapacitance(C, s.st.freq.omega, Xp));
}

void enterParallelForm(Session& s, double& Rp, double& Xp, std::complex<double>* typed) {
  double R = 0, X = 0;
  readValue(s, R, 0, 1e+12, "  Parallel Resistance (Ohm) = ");
  Rp = R + kTypedZero;
  const int k = askKeyHere(s, "  Parallel Reactance or Capacitance (r/C) = ");
  if (k == 'r') {
    do {
      readValue(s, X, -1e+12, 1e+12, "  Parallel Reactance (Ohm) (Capac. Negative) = ");
    } while (!typedParallelReactance(R, X, Rp, Xp, typed));
  } else {
    enterParallelCapacitance(s, Xp);
    if (typed) *typed = typedParallel(R, Rp, Xp, Xp);
  }
}

void enterReflection(Session& s, double& Rs, double& Xs, std::complex<double>* typed) {
  const int dbKey = askKey(s, "  Magnitude in dB ? (y/N) = ");
  s.writeLn();
  double entry = 0, m = 0, mTyped = 0, phi = 0;
  do {
    readValue(s, entry, -100, 100, "  Magnitude = ");
  } while (!typedReflectionMagnitude(entry, dbKey == 'y', m, &mTyped));
  readValue(s, phi, -180, 180, std::string("  Phase angle (") + std::string(kDeg) + ") = ");
  takeReflection(s, m, phi, Rs, Xs);
  if (typed) *typed = typedReflection(mTyped, phi, {Rs, Xs});
}

void takeReflection(Session& s, double m, double phiDeg, double& Rs, double& Xs,
                    std::complex<double>* typed) {
  reflectionTaken(m, phiDeg, Rs, Xs, typed);
  selectPanel(s, Panel::ImpedanceLine);
  s.write(" Z = " + fitted(Rs, 8, 1, 10) + " " + (Xs < 0 ? "-" : "+") + " j " +
          fitted(std::fabs(Xs), 8, 1, 10) + " ohm");
}

}  // namespace zv
