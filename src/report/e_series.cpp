#include "report/e_series.h"

#include <cmath>
#include <span>

namespace zv::report {

namespace {
// The series values scaled by 10 so that they are exact integers; 100 closes
// the decade so that values just below the next decade round up to it.
constexpr int kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82, 100};
constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33,
                        36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91, 100};
}  // namespace

std::optional<double> nearestStandard(double value, ESeries series) {
  if (!(value > 0) || !std::isfinite(value)) return std::nullopt;
  const std::span<const int> table =
      series == ESeries::E12 ? std::span<const int>(kE12) : std::span<const int>(kE24);
  int decade = static_cast<int>(std::floor(std::log10(value)));
  double mantissa = value / std::pow(10.0, decade) * 10;  // 10 .. 100
  // log10 can land one decade off right at an edge.
  if (mantissa < 10) {
    mantissa *= 10;
    --decade;
  } else if (mantissa >= 100) {
    mantissa /= 10;
    ++decade;
  }
  int best = table[0];
  double bestDist = INFINITY;
  for (int c : table) {
    const double d = std::fabs(std::log(mantissa / c));
    if (d < bestDist) {
      bestDist = d;
      best = c;
    }
  }
  // Scale by a power of ten written as a division or a multiplication of
  // exact decimals, so that 4.7e-12 comes out as the double nearest 4.7e-12.
  const int exp10 = decade - 1;
  return exp10 >= 0 ? best * std::pow(10.0, exp10) : best / std::pow(10.0, -exp10);
}

}  // namespace zv::report
