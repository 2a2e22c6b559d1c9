// The network as a two-port for other tools: its S-parameters on a 50 ohm
// reference over the report's sweep, written as a version 1 Touchstone file.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "report/built_circuit.h"

namespace zv::report {

struct TwoPortPoint {
  double f = 0;  // Hz
  std::complex<double> s11, s21, s12, s22;
};

// The S-parameters (50 ohm) of the ladder `parts` at f, port 1 at the device
// end and port 2 at the load end; a part's loss resistance as in the sweep.
TwoPortPoint ladderSParams(const std::vector<Part>& parts, double f, double f0);

// "# Hz S RI R 50", one line a frequency of the report's sweep: f, S11, S21,
// S12, S22 as real and imaginary parts, of the parts as built, with the
// losses where the realisation's unloaded Qs are known (the comment lines
// say which).
std::string networkTouchstone(const BuiltCircuit& c, const std::string& title);

}  // namespace zv::report
