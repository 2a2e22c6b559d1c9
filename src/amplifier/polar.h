// Complex values of the amplifier designer in polar form: a magnitude and an
// angle in radians. Sums go through real and imaginary parts and take their
// angle from the half-angle rule below; products and quotients multiply or
// divide the magnitudes and add or subtract the angles, which are never
// brought back into -pi..pi. The displayed figures depend on doing it this
// way, so the arithmetic is kept here in one place.
#pragma once

#include <cmath>

#include "state/constants.h"
#include "state/two_port_values.h"

namespace zv {

// The numbers the designer's formulas are written with (truncated on
// purpose; see state/constants.h).
inline constexpr double kDegPerRad = kProgramDegPerRad;

// Angle of x + jy as 2 arctan(y / (|z| + x)), between -pi and pi, with
// |z| = sqrt(x^2 + y^2) taken without overflow or underflow. The rule
// is undefined where |z| + x = 0: a zero value gets the angle 0, a value on
// the negative real axis the angle pi (-pi when y is negative, which only
// happens when |z| + x has rounded to zero).
inline double polarAngle(double x, double y) {
  const double den = std::hypot(x, y) + x;
  if (den == 0) {
    if (x == 0 && y == 0) return 0;
    return y < 0 ? -kProgramPi : kProgramPi;
  }
  return 2 * std::atan(y / den);
}

inline double re(Polar p) { return p.mag * std::cos(p.ang); }
inline double im(Polar p) { return p.mag * std::sin(p.ang); }

inline Polar fromParts(double x, double y) { return {std::hypot(x, y), polarAngle(x, y)}; }
inline Polar operator+(Polar a, Polar b) { return fromParts(re(a) + re(b), im(a) + im(b)); }
inline Polar operator-(Polar a, Polar b) { return fromParts(re(a) - re(b), im(a) - im(b)); }
inline Polar operator*(Polar a, Polar b) { return {a.mag * b.mag, a.ang + b.ang}; }
inline Polar operator/(Polar a, Polar b) { return {a.mag / b.mag, a.ang - b.ang}; }
inline Polar conj(Polar a) { return {a.mag, -a.ang}; }
inline constexpr Polar kOne{1, 0};

}  // namespace zv
