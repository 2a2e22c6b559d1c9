// The amplifier designer's part of the design record, written at the moment
// its figures are shown.
#include "amplifier/amplifier_record.h"

#include <cmath>
#include <complex>

#include "amplifier/two_port.h"

namespace zv {

namespace {
using cd = std::complex<double>;
}  // namespace

void recordTwoPort(DesignState& st) {
  AmplifierRecord a;
  a.f0 = st.freq.hz;
  a.s11 = std::polar(st.sWorking.s11.mag, st.sWorking.s11.ang);
  a.s12 = std::polar(st.sWorking.s12.mag, st.sWorking.s12.ang);
  a.s21 = std::polar(st.sWorking.s21.mag, st.sWorking.s21.ang);
  a.s22 = std::polar(st.sWorking.s22.mag, st.sWorking.s22.ang);
  a.K = st.stability.K;
  if (st.noise)
    a.noise = st.noise;
  else
    a.noiseMissing = st.noiseMissing.empty() ? "the S-parameters were typed" : st.noiseMissing;
  // The file's points as the design works the device: with the resistor
  // across the output where one was applied (a point it cannot be added to,
  // having no admittance parameters, is left out as f0 would be refused).
  for (const DevicePoint& p : st.record.deviceFile) {
    if (st.record.deviceShuntOhm <= 0) {
      a.band.push_back(p);
      continue;
    }
    const SParams raw{{std::abs(p.s11), std::arg(p.s11)},
                      {std::abs(p.s12), std::arg(p.s12)},
                      {std::abs(p.s21), std::arg(p.s21)},
                      {std::abs(p.s22), std::arg(p.s22)}};
    const std::optional<SParams> with = withShuntResistor(raw, st.record.deviceShuntOhm);
    if (!with) continue;
    DevicePoint q = p;
    q.s11 = cd(re(with->s11), im(with->s11));
    q.s12 = cd(re(with->s12), im(with->s12));
    q.s21 = cd(re(with->s21), im(with->s21));
    q.s22 = cd(re(with->s22), im(with->s22));
    a.band.push_back(q);
  }
  st.record.amplifier = a;
}

void recordReflections(DesignState& st, double gSMag, double gSAng, double gLMag, double gLAng,
                       std::optional<double> gainDb) {
  if (!st.record.amplifier) recordTwoPort(st);
  AmplifierRecord& a = *st.record.amplifier;
  // The dialogues keep the angles of the device ports' coefficients, the
  // conjugates of GammaS and GammaL, or the coefficients themselves. Either
  // way GammaS conjugately matches the input seen with GammaL at the output:
  // take the reading under which that holds.
  const cd delta = a.s11 * a.s22 - a.s12 * a.s21;
  auto mismatch = [&](cd gS, cd gL) {
    const cd gin = (a.s11 - delta * gL) / (1.0 - a.s22 * gL);
    const double d = std::abs(gS - std::conj(gin));
    return std::isfinite(d) ? d : INFINITY;
  };
  const cd gS = std::polar(gSMag, gSAng), gL = std::polar(gLMag, gLAng);
  const bool direct = mismatch(gS, gL) <= mismatch(std::conj(gS), std::conj(gL));
  a.gammaS = direct ? gS : std::conj(gS);
  a.gammaL = direct ? gL : std::conj(gL);
  a.matched = true;
  a.lMatch.reset();  // the sections shown were for the reflections before
  a.requestedGainDb.reset();
  if (gainDb && std::isfinite(*gainDb)) a.requestedGainDb = gainDb;
}

void recordDeviceHandedOn(DesignState& st, double R, double X) {
  if (!st.record.amplifier) return;
  st.record.amplifier->devChosen = cd(R, X);
}

}  // namespace zv
