// The numbers the whole program computes with, in one place.
//
// The program's formulas are written with a few truncated values of pi and of
// the degree: the last digits of many screens depend on them, so they are
// kept deliberately (kProgram...). Where a value must be exact, as in turning
// omega back into the frequency a ladder is evaluated at, the exact constant
// is used.
#pragma once

namespace zv {

// Exact to double precision.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kMu0 = 4e-7 * kPi;  // H/m, the magnetic constant
inline constexpr double kDegPerRadExact = 57.29577951308232;

// Deliberately truncated: the values the program's own formulas use.
inline constexpr double kProgramPi = 3.141592654;
inline constexpr double kProgramTwoPi = 6.283185307;
inline constexpr double kProgramDegPerRad = 57.29577951;
inline constexpr double kProgramFourPi = 12.56637061;
inline constexpr double kProgramOneOverTwoPi = 0.1591549431;
// (2 pi)^2, for L = 1 / ((2 pi f)^2 C)
inline constexpr double kProgramFourPiSquared = 39.4784176;
// The speed of light, m/s, as the wavelength of the working frequency takes
// it, and as the resonant choke rounds it for its wire length.
inline constexpr double kProgramSpeedOfLight = 299776000;
inline constexpr double kChokeSpeedOfLight = 300000000;

// A typed zero that a later formula would divide by (a resistance, a
// reactance, a magnitude) takes this small stand-in instead. As a
// transmission S12 or S21 it is the -120 dB floor: anything below it is
// raised to it.
inline constexpr double kTypedZero = 1e-06;
inline constexpr double kTransmissionFloorDb = -120;  // 20 log10(kTypedZero)

}  // namespace zv
