// The amplifier designer's values as the design state holds them: complex
// values in polar form, the four S-parameters and the stability figures.
// Their arithmetic and the formulas live in src/amplifier/.
#pragma once

namespace zv {

// A complex value as a magnitude and an angle in radians.
struct Polar {
  double mag = 0;  // may be negative: -2 X12 carries the sign in its magnitude
  double ang = 0;  // radians
};

// S-parameters referred to 50 ohm, magnitudes linear.
struct SParams {
  Polar s11, s12, s21, s22;
};

// Determinant, Rollett's K and the root selectors (amplifier/two_port.h).
struct Stability {
  double deltaMag = 0, deltaAng = 0;
  double B1 = 0, B2 = 0;
  double rootSignIn = 0, rootSignOut = 0;
  double K = 0;
  char b1SignChar = '+';
};

}  // namespace zv
