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
  double DesignState::*mag;
  double DesignState::*ang;
};

// The dB ranges are the linear ranges carried over: a reflection or reverse
// transmission of at most 1 is at most 0 dB, a forward gain of at most 100
// at most 40 dB; -100 dB (1e-05) is far below any device's figure.
constexpr SPrompt kPrompts[] = {
    {"S11", 1, -100, 0, &DesignState::s11Mag, &DesignState::s11Ang},
    {"S12", 1, -100, 0, &DesignState::s12Mag, &DesignState::s12Ang},
    {"S21", 100, -100, 40, &DesignState::s21Mag, &DesignState::s21Ang},
    {"S22", 1, -100, 0, &DesignState::s22Mag, &DesignState::s22Ang},
};

}  // namespace

void enterSParameters(Session& s) {
  DesignState& st = s.st;
  // Typed values come without noise parameters: none of an earlier file's
  // may stay with them.
  st.noise.reset();
  st.noiseMissing.clear();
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
    st.*p.mag = m;
    st.*p.ang = phase / kProgramDegPerRad;
  }
  if (dB) {
    for (const SPrompt& p : kPrompts) st.*p.mag = std::exp(std::log(10.0) * (st.*p.mag) / 20);
  }
  // K and the maximum stable gain divide by |S12| and |S21|: a zero
  // transmission, or one below -120 dB, takes the small value that stands
  // in for typed zeros elsewhere, which leaves a unilateral device's gains
  // as they should be and keeps K within the range of the reals.
  if (st.s12Mag < kTypedZero) st.s12Mag = kTypedZero;
  if (st.s21Mag < kTypedZero) st.s21Mag = kTypedZero;
  st.s11MagIn = st.s11Mag;
  st.s11AngIn = st.s11Ang;
  st.s12MagIn = st.s12Mag;
  st.s12AngIn = st.s12Ang;
  st.s21MagIn = st.s21Mag;
  st.s21AngIn = st.s21Ang;
  st.s22MagIn = st.s22Mag;
  st.s22AngIn = st.s22Ang;
}

}  // namespace zv
