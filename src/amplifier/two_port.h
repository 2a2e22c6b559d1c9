// The amplifier designer's computations: plain values in, plain values out,
// no screen. S-parameters are referred to 50 ohm; magnitudes are linear,
// angles in radians unless a name says degrees.
#pragma once

#include <optional>

#include "amplifier/polar.h"
#include "state/design_state.h"

namespace zv {

// Determinant, Rollett's K and the root selectors.
//   Delta = S11 S22 - S12 S21
//   B1 = 1 + |S11|^2 - |S22|^2 - |Delta|^2,  B2 = 1 + |S22|^2 - |S11|^2 - |Delta|^2
//   K  = (1 + |Delta|^2 - |S11|^2 - |S22|^2) / (2 |S12| |S21|)
// A device with |S12 S21| = 0 has an unbounded K; it is reported as +-1e12
// (by the sign of the numerator) so that every figure stays finite.
Stability stabilityOf(const SParams& s);

// MSG = 10 lg(|S21| / |S12|) dB.
double maxStableGainDb(const SParams& s);

// Impedance Z = 50 (1 + G) / (1 - G) of the reflection coefficient G = rho at
// thetaDeg degrees. A coefficient of exactly 1 at 0 degrees (den = 0) is an
// open circuit and has none: `finite` is false and R, X are 0.
struct PortImpedance {
  double R = 0, X = 0;
  bool finite = true;
};
PortImpedance impedanceOfReflection(double rho, double thetaDeg);

// Simultaneous conjugate match for K >= 1.
//   C1 = S11 - Delta conj(S22), C2 = S22 - Delta conj(S11)
//   |GS| = (rootSignIn sqrt(B1^2 - 4|C1|^2) + B1) / (2|C1|), angle(GS) = -angle(C1)
//   |GL| likewise from B2 and C2.
// gammaSAng and gammaLAng hold the angles of C1 and C2 (minus those of GS and
// GL), so that gamma*Mag at gamma*Ang is the reflection coefficient of the
// device port itself. A radicand that rounding has made negative counts as 0;
// a zero |C| gives the limit |G| = 0.
struct ConjugateMatch {
  double MSG = 0, MAG = 0;              // dB
  double gammaSMag = 0, gammaSAng = 0;  // |GS|, angle(C1)
  double gammaLMag = 0, gammaLAng = 0;  // |GL|, angle(C2)
  double gammaSDeg = 0, gammaLDeg = 0;  // angles of GS and GL, degrees
  PortImpedance input, output;          // device input and output impedance
};
ConjugateMatch conjugateMatchOf(const SParams& s, const Stability& k);

// Input and output stability circles. A denominator |S11|^2 - |Delta|^2 (or
// |S22|^2 - |Delta|^2) of exactly zero makes that circle a straight line:
// its `line` flag is set and centre and radius are 0.
struct StabilityCircle {
  double centre = 0;     // distance of the centre from the chart's centre
  double centreDeg = 0;  // direction of the centre, degrees
  double radius = 0;
  bool centreInside = false;  // the chart's centre lies inside the circle
  bool line = false;
};
struct StabilityCircles {
  StabilityCircle input, output;
  double MSG = 0;
};
StabilityCircles stabilityCirclesOf(const SParams& s, const Stability& k);

// Radius of the constant operating-power-gain circle for G dB:
//   g = 10^(G/10) / |S21|^2
//   r = sqrt(1 - 2K|S12 S21| g + |S12 S21|^2 g^2) / ((|S22|^2 - |Delta|^2) g + 1)
// No value when the circle does not exist (a gain above MAG gives a negative
// radicand; a zero denominator an infinite circle; a huge G overflows).
std::optional<double> gainCircleRadius(const SParams& s, const Stability& k, double G);

// The whole constant operating-power-gain circle for G dB in the load plane:
// its radius as above (taken positive) and its centre g conj(C2) / (1 + g D2)
// with C2 = S22 - Delta conj(S11), D2 = |S22|^2 - |Delta|^2. No value where
// the radius has none, or where the circle lies wholly outside the chart (no
// passive load gives that gain).
struct GainCircle {
  double centre = 0;     // distance of the centre from the chart's centre
  double centreDeg = 0;  // direction of the centre, degrees
  double radius = 0;
};
std::optional<GainCircle> gainCircleOf(const SParams& s, const Stability& k, double G);
// The same circle wherever it lies, also wholly outside the chart; no value
// only where the radius has none.
std::optional<GainCircle> gainCircleAnywhere(const SParams& s, const Stability& k, double G);

// Source coefficient GS = conj(Gin) for the chosen load GL = rhoL at phiRad,
// Gin = (S11 - Delta GL) / (1 - S22 GL). No value when 1 - S22 GL = 0.
struct GainSource {
  double mag = 0, ang = 0;  // GS, angle in radians, not reduced to -pi..pi
};
std::optional<GainSource> sourceForLoad(const SParams& s, const Stability& k, double rhoL,
                                        double phiRad);

// What a load GL = rhoL at phiRad, chosen for a gain design, gives:
//   Gin  = (S11 - Delta GL) / (1 - S22 GL), the device input with that load;
//   Gout = (S22 - Delta GS) / (1 - S11 GS), the device output with the source
//          GS = conj(Gin) that matches that input;
//   Gp   = |S21|^2 (1 - |GL|^2) / (|1 - S22 GL|^2 - |S11 - Delta GL|^2),
//          the operating power gain (power into the load over the power
//          into the input), in dB.
// A reflection magnitude above 1 is a port with negative resistance: the
// amplifier can oscillate there. An unbounded one (a zero denominator) is
// +inf. gainDb has no value where Gp is not a positive finite number
// (|Gin| >= 1; a load on the rim, |GL| = 1, takes no power).
struct ChosenLoad {
  double gInMag = 0, gOutMag = 0;
  std::optional<double> gainDb;
};
ChosenLoad chosenLoadOf(const SParams& s, double rhoL, double phiRad);

// One L-section: a series capacitor on the side of the resistance R0 and a
// shunt inductor across the transistor port, which presents the conjugate of
// the port to it. The port's reflection coefficient rho at phiRad is referred
// to 50 ohm like the S-parameters.
enum class LMatchFault {
  None,
  NoResistance,  // port with no positive resistance (|rho| >= 1)
  RpNotAboveR0,  // the form needs the port's parallel resistance above R0
  TooInductive,  // the shunt inductor would have to be negative (or infinite)
};
struct LSection {
  LMatchFault fault = LMatchFault::None;
  double Rp = 0, Bp = 0;  // port's parallel resistance (ohm) and susceptance (S)
  double Xs = 0;          // reactance of the series capacitor, ohm
  double Cser = 0;        // F
  double Lsh = 0;         // H
};
LSection lSectionOf(double rho, double phiRad, double R0, double frequency);

// The conversion Y = (I - X)(I + X)^-1 between normalised S- and admittance
// parameters, its own inverse. No value when (1 + X11)(1 + X22) - X12 X21 = 0.
std::optional<SParams> twoPortConvert(const SParams& x);

// S-parameters of the device with a resistor R (ohm, > 0) across its output.
// No value when a conversion is undefined.
std::optional<SParams> withShuntResistor(const SParams& entered, double R);

}  // namespace zv
