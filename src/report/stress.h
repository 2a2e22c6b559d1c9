// What a power-amplifier designer checks before building the network: the
// stress on each part at the design's power, and how well the network
// suppresses the harmonics of f0.
#pragma once

#include <string>
#include <vector>

#include "report/circuit.h"

namespace zv::report {

// One part's stress with 1 W delivered into the load resistance at f0 (of
// `parts`: as built, with the realisation's losses where known): the peak
// voltage across its capacitance or inductance, the RMS current through it
// and its reactive power (VAr, positive for an inductor). Voltages and
// currents scale with the square root of the power, the VAr with the power.
struct StressRow {
  std::string name;
  double vPeak, iRms, var;
};
std::vector<StressRow> partStress1W(const std::vector<Part>& parts, Complex zLoad, double f0);

// Transducer gain at n f0 relative to f0 (dB, positive: the harmonic is
// weaker), n = 2 .. 5, the device and the load modelled as at f0 (their
// entry's two-element models, valid around f0 only).
struct HarmonicRow {
  int n;
  double attenuationDb;
};
std::vector<HarmonicRow> harmonicAttenuation(const std::vector<Part>& parts,
                                             const Termination& load, const Termination& device,
                                             double f0);

}  // namespace zv::report
