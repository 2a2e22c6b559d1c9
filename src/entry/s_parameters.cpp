#include "entry/s_parameters.h"

#include <cmath>
#include <string>

#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"

namespace zv {

namespace {

struct SPrompt {
  const char* name;
  double linHi;  // top of the linear magnitude range
  double dbLo, dbHi;
  Polar SParams::*param;
};

// The dB ranges are the linear ranges carried over: a reflection or reverse
// transmission of at most 1 is at most 0 dB, a forward gain of at most 100
// at most 40 dB; -100 dB (1e-05) is far below any device's figure.
constexpr SPrompt kPrompts[] = {
    {"S11", 1, -100, 0, &SParams::s11},
    {"S12", 1, -100, 0, &SParams::s12},
    {"S21", 100, -100, 40, &SParams::s21},
    {"S22", 1, -100, 0, &SParams::s22},
};

}  // namespace

void enterSParameters(Session& s) {
  DesignState& st = s.st;
  // Typed values come without noise parameters: none of an earlier file's
  // may stay with them.
  st.noise.reset();
  st.noiseMissing.clear();
  st.record.deviceFile.clear();
  st.record.deviceShuntOhm = 0;
  const bool dB = askKey(s, "  Magnitude in dB ? (y/N) = ") == 'y';
  s.writeLn();
  for (const SPrompt& p : kPrompts) {
    double m = 0, phase = 0;
    const std::string name(p.name);
    if (dB)
      readValue(s, m, p.dbLo, p.dbHi, "  " + name + " (mag.) = ");
    else
      readValue(s, m, 0, p.linHi, "  " + name + " (mag.) = ");
    readValue(s, phase, -180, 180, "  " + name + " (phase " + std::string(kDeg) + ") = ");
    (st.sWorking.*p.param).mag = m;
    (st.sWorking.*p.param).ang = phase / kProgramDegPerRad;
  }
  if (dB) {
    for (const SPrompt& p : kPrompts) {
      double& mag = (st.sWorking.*p.param).mag;
      mag = std::exp(std::log(10.0) * mag / 20);
    }
  }
  // K and the maximum stable gain divide by |S12| and |S21|: a zero
  // transmission, or one below -120 dB, takes the small value that stands
  // in for typed zeros elsewhere, which leaves a unilateral device's gains
  // as they should be and keeps K within the range of the reals.
  if (st.sWorking.s12.mag < kTypedZero) st.sWorking.s12.mag = kTypedZero;
  if (st.sWorking.s21.mag < kTypedZero) st.sWorking.s21.mag = kTypedZero;
  st.sEntered = st.sWorking;
}

}  // namespace zv
