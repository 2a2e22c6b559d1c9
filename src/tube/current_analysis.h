// The vacuum-tube stage's electrode currents: from sampled waveforms of the
// characteristics by harmonic analysis, or as typed.
#pragma once

#include <array>

#include "state/session.h"

namespace zv {

// The 13 instantaneous currents (A) of one electrode read off the
// characteristics along the operating line, at 15 degree steps of the RF
// cycle from the crest of the drive: A B C D E F G F1 E1 D1 C1 B1 A1 for
// 0, 15, ..., 180 degrees.
using CurrentSamples = std::array<double, 13>;

// DC and peak fundamental component of one electrode's current, A.
struct CurrentComponents {
  double dc = 0;
  double fundamental = 0;
};

// Twelve-interval harmonic analysis over half a cycle (trapezoidal rule; the
// waveform is symmetric about the crest):
//   dc = [ (A + A1)/2 + B + B1 + C + C1 + D + D1 + E + E1 + F + F1 + G ] / 12
//   I1 = [ (A - A1) + 1.93 (B - B1) + 1.73 (C - C1) + 1.41 (D - D1)
//          + (E - E1) + 0.52 (F - F1) ] / 12
// The weights are 2 cos(15..75 degrees) rounded to two decimals, as the
// graphical method uses them; G has weight 2 cos 90 = 0.
CurrentComponents harmonicComponents(const CurrentSamples& samples);

// The currents of the stage, A: DC at full drive (Ib plate, Is screen, Ic
// grid) and peak fundamental (Ip1, Is1, Ig1).
struct TubeCurrents {
  double Ib = 0, Is = 0, Ic = 0;
  double Ip1 = 0, Is1 = 0, Ig1 = 0;
};

// Dialogue: reads the plate, (when Es > 0) screen and grid sample sets on
// the prompt line, shows the DC currents in Panel14 and returns all six
// components (screen ones 0 without a screen grid). A set is 13 numbers
// separated by blanks; a short line continues on the next one, and text
// after the 13th number is ignored. A set holding a word that is not a
// number, or a current beyond 1e9 A, is refused and asked again from its
// first value; so is a plate set whose DC or fundamental current is 0, since
// the load resistance and efficiency divide by them.
TubeCurrents analyseCurrents(Session& s, double Es);

}  // namespace zv
