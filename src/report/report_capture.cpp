#include "report/report_capture.h"

#include <cmath>

namespace zv::report {

namespace {

Complex fromPolar(double mag, double ang) { return std::polar(mag, ang); }

// The amplifier figures while they are on screen: the S-parameters came in
// with all four values and no network has been chosen since.
std::optional<AmplifierRecord> amplifierFrom(const DesignState& st) {
  if (st.formatKey != 's' || st.sCountKey != 'f' || st.networkKey != 0) return std::nullopt;
  if (!(st.s21Mag > 0) || !(st.frequency > 0)) return std::nullopt;
  AmplifierRecord a;
  a.f0 = st.frequency;
  a.s11 = fromPolar(st.s11Mag, st.s11Ang);
  a.s12 = fromPolar(st.s12Mag, st.s12Ang);
  a.s21 = fromPolar(st.s21Mag, st.s21Ang);
  a.s22 = fromPolar(st.s22Mag, st.s22Ang);
  a.K = st.K;
  if (st.devRs != 0 || st.devXs != 0) a.devChosen = Complex(st.devRs, st.devXs);
  a.matched = st.gammaSMag > 0 || st.gammaLMag > 0;
  if (st.designGainSet && std::isfinite(st.designGainDb)) a.requestedGainDb = st.designGainDb;
  if (st.noise.known)
    a.noise = NoiseParams{st.noise.nfminDb, st.noise.gammaOpt, st.noise.rnOhm};
  else
    a.noiseMissing = st.noise.why.empty() ? "the S-parameters were typed" : st.noise.why;
  // The conjugate match leaves the angles of conj(GammaS) and conj(GammaL)
  // in the state, the gain design the angles themselves. Either way GammaS
  // conjugately matches the input seen with GammaL at the output: take the
  // reading under which that holds.
  const Complex delta = a.s11 * a.s22 - a.s12 * a.s21;
  auto mismatch = [&](Complex gS, Complex gL) {
    const Complex gin = (a.s11 - delta * gL) / (1.0 - a.s22 * gL);
    const double d = std::abs(gS - std::conj(gin));
    return std::isfinite(d) ? d : INFINITY;
  };
  const Complex gS = fromPolar(st.gammaSMag, st.gammaSAng),
                gL = fromPolar(st.gammaLMag, st.gammaLAng);
  if (mismatch(gS, gL) <= mismatch(std::conj(gS), std::conj(gL))) {
    a.gammaS = gS;
    a.gammaL = gL;
  } else {
    a.gammaS = std::conj(gS);
    a.gammaL = std::conj(gL);
  }
  return a;
}

}  // namespace

ReportInput reportInputFrom(const Session& s) {
  ReportInput in;
  in.amplifier = amplifierFrom(s.st);
  in.network = networkFrom(s);
  return in;
}

std::optional<ReportFiles> designReportFiles(const Session& s, const std::string& stem,
                                             const std::string& screenPre) {
  const ReportInput in = reportInputFrom(s);
  if (!in.network && !in.amplifier) return std::nullopt;
  ReportFiles files;
  files.html = reportHtml(in, stem, screenPre);
  if (in.network) files.netlist = networkNetlist(*in.network, stem);
  return files;
}

}  // namespace zv::report
