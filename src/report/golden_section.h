// A golden-section search for the minimum of a function of one variable
// that is unimodal between two points: each step keeps the part of the
// interval holding the lower of two inner points, shrinking it by 0.618,
// and reuses the other inner point, so one evaluation a step.
#pragma once

namespace zv::report {

// Searches [a, b] for `steps` steps or until the interval is no wider than
// `tolerance`; returns the better of the two last inner points.
template <class F>
double goldenSectionMinimum(F&& f, double a, double b, int steps, double tolerance = 0) {
  constexpr double g = 0.6180339887498949;  // (sqrt 5 - 1) / 2
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = f(c), fd = f(d);
  for (int it = 0; it < steps && b - a > tolerance; ++it) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = f(d);
    }
  }
  return fc < fd ? c : d;
}

}  // namespace zv::report
