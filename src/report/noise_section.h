// The amplifier report's noise figures: NFmin, Gamma_opt and Rn at f0, the
// noise figure at the chosen GammaS and the constant-noise-figure circles.
#pragma once

#include <string>

#include "report/charts.h"
#include "report/design_report.h"

namespace zv::report {

// The figure offsets above NFmin that get a circle, dB.
inline constexpr double kNoiseCircleSteps[] = {0.25, 0.5, 1, 2};

// Table rows for the amplifier's table; puts the circles and Gamma_opt on
// `chart`'s source plane. One row saying why when the noise is not known.
std::string noiseRows(const AmplifierRecord& a, AmplifierChart& chart);

}  // namespace zv::report
