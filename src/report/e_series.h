// Standard component values: the nearest value of the E12 and E24 series.
#pragma once

#include <optional>

namespace zv::report {

enum class ESeries { E12, E24 };

// The value of the series nearest to `value` on a logarithmic scale (the
// geometric midpoint between two neighbours is the boundary), in the same
// unit. Crossing a decade edge is allowed: 9.7 goes to 10, 0.96 to 1.0.
// No value for zero, a negative or a non-finite value.
std::optional<double> nearestStandard(double value, ESeries series);

}  // namespace zv::report
