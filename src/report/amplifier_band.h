// The amplifier across its device file's band: the device's stability at
// every frequency point of the file, and the amplifier as built (its
// L-match sections with their own C and L) at each of them. A small-signal
// amplifier stable at f0 oscillates where its networks present a reflection
// in the device's unstable region at some other frequency, most often a
// lower one: these figures say where that could happen.
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "state/design_record.h"

namespace zv::report {

// The stability of one set of S-parameters (50 ohm):
//   K   = (1 + |Delta|^2 - |S11|^2 - |S22|^2) / (2 |S12 S21|)
//   mu  = (1 - |S11|^2) / (|S22 - Delta conj(S11)| + |S12 S21|)  (load side)
//   mu' = (1 - |S22|^2) / (|S11 - Delta conj(S22)| + |S12 S21|)  (source side)
// mu > 1 alone is necessary and sufficient for unconditional stability, and
// mu is the distance from the chart's centre to the nearest unstable load.
// MAG where K > 1 and |Delta| < 1; MSG = |S21| / |S12| wherever it is a
// number.
struct PointStability {
  double K = 0, deltaMag = 0, mu = 0, muPrime = 0;
  std::optional<double> magDb, msgDb;
};
PointStability pointStability(std::complex<double> s11, std::complex<double> s12,
                              std::complex<double> s21, std::complex<double> s22);

// A range of file frequencies [from, to], Hz: the first and last point of a
// run of neighbouring points that share a property.
using FrequencyRange = std::pair<double, double>;

// One frequency of the file.
struct BandRow {
  double f = 0;  // Hz
  PointStability st;
  // The amplifier as built (when `AmplifierBand::built`): the reflections
  // its sections present to the device, the device's own port reflections
  // so terminated, the transducer gain from the source resistance to the
  // load resistance, the return losses seen from them, the loop products
  // |GammaS Gamma_in| and |GammaL Gamma_out| (1 or more: it could
  // oscillate) and the noise figure where the file has noise data there.
  std::complex<double> gammaS, gammaL, gammaIn, gammaOut;
  double gtDb = 0, rlInDb = 0, rlOutDb = 0;
  double loopIn = 0, loopOut = 0;
  std::optional<double> nfDb;
  bool risk() const { return loopIn >= 1 || loopOut >= 1; }
};

struct AmplifierBand {
  std::vector<BandRow> rows;               // ascending frequency
  std::vector<FrequencyRange> unstable;    // mu < 1: potentially unstable
  std::size_t minMu = 0;                   // the row of the smallest mu
  bool stabilityBelowFileUnknown = false;  // the file starts above f0 / 10
  // The amplifier as built: once GammaS and GammaL are designed and the
  // L-match sections shown. A side without a section is evaluated at 50 ohm.
  bool built = false;
  bool inputSection = false, outputSection = false;
  double r0 = 50;  // ohm, the resistance the sections match to
  std::vector<FrequencyRange> oscillationRisk;
};

// The band of a record whose S-parameters came from a file; none for typed
// ones.
std::optional<AmplifierBand> amplifierBand(const AmplifierRecord& a);

// The reflection (50 ohm) an L-match section presents to the device port at
// f Hz, fed from r0 ohm at its series capacitor: (r0 + 1/(jwC)) || jwL.
std::complex<double> sectionReflection(const LMatchSection& s, double r0, double f);
// The reflection seen from r0 ohm into the section terminated by the port's
// reflection `port` (50 ohm).
std::complex<double> throughSection(const LMatchSection& s, double r0, double f,
                                    std::complex<double> port);

// The charts: K and mu against frequency with the unstable ranges shaded;
// the built amplifier's transducer gain, return losses and noise figure with
// the ranges where it could oscillate shaded. f0 marked on each.
std::string bandStabilitySvg(const AmplifierBand& band, double f0);
std::string bandBuiltSvg(const AmplifierBand& band, double f0);

}  // namespace zv::report
