// What the report adds for data from Touchstone files: the amplifier's
// noise figures (NFmin, Gamma_opt and Rn at f0, the noise figure at the
// chosen GammaS, the constant-noise-figure circles) and the note on a
// measured load in the sweep.
#pragma once

#include <string>

#include "report/built_circuit.h"

namespace zv::report {

// The figure offsets above NFmin that get a circle, dB.
inline constexpr double kNoiseCircleSteps[] = {0.25, 0.5, 1, 2};

// Table rows for the amplifier's table: the noise parameters, the figure at
// GammaS and the chart's noise circles; one row saying why when the noise is
// not known.
std::string noiseRows(const AmplifierFigures& fig);

// The sweep's note on a measured load: used as measured inside the file's
// range, the f0 model outside and around each point of the sweep's span
// (fLo .. fHi, Hz) that fails the range check, the rows marked "*".
std::string measuredLoadNote(const std::string& file, const Termination& load, double fLo,
                             double fHi);

}  // namespace zv::report
