#include "report/noise_section.h"

#include <cmath>

#include "entry/touchstone.h"
#include "screen/format.h"

namespace zv::report {

namespace {

std::string cells(const std::string& label, const std::string& value) {
  return "<tr><td>" + label + "</td><td>" + value + "</td></tr>\n";
}

}  // namespace

std::string noiseRows(const AmplifierFigures& fig) {
  const AmplifierRecord& a = fig.rec;
  if (!a.noise) return cells("Noise figures", "none: " + htmlEscape(a.noiseMissing));
  const NoiseParams& n = *a.noise;
  std::string out = cells("Minimum noise figure NFmin", fixed(n.nfminDb, 0, 2) + " dB");
  out += cells("Optimum source &Gamma;opt", polarHtml(n.gammaOpt));
  out += cells("Noise resistance Rn", fixed(n.rnOhm, 0, 2) + " &Omega;");
  if (a.matched)
    out += cells("Noise figure at the chosen &Gamma;S",
                 fig.nfAtGammaSDb ? fixed(*fig.nfAtGammaSDb, 0, 2) + " dB"
                                  : std::string("not defined (&Gamma;S outside the chart)"));
  for (const auto& [nf, c] : fig.chart.noiseCircles)
    out += cells("Noise figure " + fixed(nf, 0, 2) + " dB circle",
                 "centre " + polarHtml(c.centre) + ", radius " + fixed(c.radius, 0, 3));
  return out;
}

std::string measuredLoadNote(const std::string& file, const Termination& load, double fLo,
                             double fHi) {
  const auto& m = load.measured;
  std::string out = " The load itself is the one measured in " + htmlEscape(file) +
                    " at every frequency from " + fixed(m.front().first * 1e-6, 0, 3) + " to " +
                    fixed(m.back().first * 1e-6, 0, 3) +
                    " MHz (its reflection interpolated linearly in real and imaginary part); "
                    "outside that range it is the f0 model: the table marks those rows with *, "
                    "the plots shade them and the Smith chart draws that part of the input "
                    "dotted in orange.";
  // A point out of the range a typed entry allows is not used: from its
  // neighbour below to its neighbour above the model stands in.
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (load.usable(i)) continue;
    const double below = m[i > 0 ? i - 1 : i].first, above = m[i + 1 < m.size() ? i + 1 : i].first;
    if (above < fLo || below > fHi) continue;
    out += " The measured point at " + fixed(m[i].first * 1e-6, 0, 3) + " MHz (" +
           htmlEscape(reflectionFault(m[i].second)) +
           ") is out of the range a typed entry allows and not used: from " +
           fixed(below * 1e-6, 0, 3) + " to " + fixed(above * 1e-6, 0, 3) +
           " MHz the f0 model stands in, so marked.";
  }
  return out;
}

}  // namespace zv::report
