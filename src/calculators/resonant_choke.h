// A self-resonant RF choke, one of the side calculators offered after every
// design: a single-layer winding whose wire resonates at the working
// frequency. Pure computation (SI units) and its dialogue.
#pragma once

#include "state/session.h"

namespace zv {

// Self-resonance coefficient k of a single-layer winding by its
// length-to-diameter ratio r: the wire of a winding resonates (as a quarter
// wave folded into a helix) at f = c / (k W). Each band of the table excludes
// its lower bound and includes its upper one.
double chokeCoefficient(double ratio);

struct ChokeDesign {
  double D = 0;      // former's inner diameter, m
  double Lc = 0;     // winding length, m
  double ratio = 0;  // Lc / D
  double k = 0;      // self-resonance coefficient
  double W = 0;      // wire length, m
  double N = 0;      // number of turns
  double d = 0;      // wire diameter for a close-wound winding, m
};

// W = 3e8 / (f k); N = W / (pi D); d = Lc / N, then refined with the turn
// diameter taken at the wire's centre, N = W / ((d/2 + D) pi), d = Lc / N, in
// double steps until the second step no longer shrinks d by 1 mm or more
// (after the first pass for any real winding). The ratio is taken from the
// typed millimetres, so a typed boundary ratio falls in the band it names.
// Requires diameterMm > 0 and frequency > 0.
ChokeDesign resonantChoke(double frequency, double diameterMm, double lengthMm);

// Dialogue: asks the inner diameter (0 is refused) and the winding length,
// shows the wire length, wire diameter and turns in Panel19 and the
// dimensions in Panel22, repeats on 'y' at its change question.
void resonantChokeCalc(Session& s);

}  // namespace zv
