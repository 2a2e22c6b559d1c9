// Impedance forms: series Rs + jXs and parallel Rp || jXp (positive reactance
// inductive), their entry dialogues and the conversions between them.
#pragma once

#include <complex>

#include "state/session.h"

namespace zv {

// Rp = (Rs^2 + Xs^2) / Rs, Xp = (Xs^2 + Rs^2) / Xs. Rs and Xs must be non-zero.
void seriesToParallel(double Rs, double Xs, double& Rp, double& Xp);
// Rs = Rp / (Rp^2/Xp^2 + 1), Xs = Xp / (Xp^2/Rp^2 + 1). Rp and Xp must be non-zero.
void parallelToSeries(double Rp, double Xp, double& Rs, double& Xs);

// Series impedance of a reflection coefficient m at angle phi (radians) on a
// 50 ohm reference: Z = 50 (1 + G) / (1 - G).
void reflectionToSeries(double m, double phiRad, double& Rs, double& Xs);

// The values as the entry dialogues take them typed, without the screen.
// Offsets keep a typed zero from dividing by zero: 1e-06 ohm is added to a
// resistance and taken from a reactance, 0.1 pF added to a capacitance.
// Each returns false for an entry its dialogue refuses and asks again.
// `typed`, where given, receives the series form of the values as typed:
// without the 1e-06 stand-ins for typed zeros (a reactance typed as 0 is
// none), except where the stand-in is the only thing that gives the side
// a resistance (a resistance typed as 0, a parallel form that is a short,
// a reflection of magnitude 1). The 0.1 pF added to a typed capacitance
// stays: the design matches the side with it.
// R + jX typed in series form: Rs, Xs.
bool typedSeries(double R, double X, double& Rs, double& Xs, std::complex<double>* typed = nullptr);
// Rp || jXp typed as a parallel resistance and reactance.
bool typedParallelReactance(double R, double X, double& Rp, double& Xp,
                            std::complex<double>* typed = nullptr);
// A parallel capacitance typed in pF: its reactance Xp at omega.
bool typedParallelCapacitance(double Cpf, double omega, double& Xp);
// The series form as typed of a parallel resistance R typed (Rp with its
// stand-in) across Xp (the reactance typed, or a capacitance's).
std::complex<double> typedParallel(double R, double Rp, double Xtyped, double Xp);
// A reflection magnitude typed (in dB when inDb): the magnitude m taken, and
// the magnitude as typed (without the stand-in) in mTyped.
bool typedReflectionMagnitude(double typed, bool inDb, double& m, double* mTyped = nullptr);
// The series form of a reflection m at phiDeg degrees as typed, with the
// program's own pi as the entry takes it; `used` where it has no resistance
// or no finite value (|G| = 1).
std::complex<double> typedReflection(double m, double phiDeg, std::complex<double> used);
// A reflection of magnitude m at phiDeg degrees taken as typed, without the
// screen: the offsets for zeros and Rs + jXs.
void reflectionTaken(double m, double phiDeg, double& Rs, double& Xs,
                     std::complex<double>* typed = nullptr);

// The entry dialogues. Each refuses at its own prompt an entry that the
// offsets would turn into an exact zero (a reactance of exactly 1e-06 ohm, a
// capacitance of exactly -0.1 pF) or a reflection of magnitude exactly 1,
// which has no finite impedance with a non-zero resistance; `typed` as above.
void enterSeriesForm(Session& s, double& Rs, double& Xs, std::complex<double>* typed = nullptr);
void enterParallelForm(Session& s, double& Rp, double& Xp, std::complex<double>* typed = nullptr);
void enterParallelCapacitance(Session& s, double& Xp);
void enterReflection(Session& s, double& Rs, double& Xs, std::complex<double>* typed = nullptr);
// A reflection of magnitude m at phiDeg degrees taken as if typed there:
// the offsets for zeros, Rs + jXs, and the impedance line.
void takeReflection(Session& s, double m, double phiDeg, double& Rs, double& Xs,
                    std::complex<double>* typed = nullptr);

}  // namespace zv
