#include "calculators/resonant_choke.h"

#include <cmath>

#include "screen/figure_text.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"

namespace zv {

double chokeCoefficient(double r) {
  struct Band {
    double upTo;  // included
    double k;
  };
  static constexpr Band kBands[] = {
      {0.1, 10},  {0.2, 6.6}, {0.3, 5.8}, {0.4, 5.2}, {0.5, 4.6}, {0.6, 4.2}, {0.8, 3.8},
      {1.2, 3.4}, {1.6, 3},   {2, 2.8},   {3, 2.6},   {4, 2.4},   {10, 2.2},
  };
  for (const Band& b : kBands)
    if (r <= b.upTo) return b.k;
  return 2;
}

ChokeDesign resonantChoke(double frequency, double diameterMm, double lengthMm) {
  ChokeDesign c;
  c.D = diameterMm * 0.001;
  c.Lc = lengthMm * 0.001;
  c.ratio = lengthMm / diameterMm;
  c.k = chokeCoefficient(c.ratio);
  c.W = kChokeSpeedOfLight / (frequency * c.k);
  c.N = c.W / (kProgramPi * c.D);
  c.d = c.Lc / c.N;
  // Each pass shrinks the turn count a little as the wire's own thickness
  // enlarges the turns; the wire diameter grows with it, so the signed test
  // ends the loop after one pass. The cap only guards non-finite values.
  for (int pass = 0; pass < 100; ++pass) {
    const double N1 = c.W / ((c.d / 2 + c.D) * kProgramPi);
    const double d1 = c.Lc / N1;
    const double N2 = c.W / ((d1 / 2 + c.D) * kProgramPi);
    const double d2 = c.Lc / N2;
    c.d = d2;
    c.N = N2;
    if (!(d1 - d2 >= 0.001)) break;
  }
  return c;
}

void resonantChokeCalc(Session& s) {
  Figures f;
  for (;;) {
    double D = 0, Lc = 0;
    // The ratio and the turn count divide by the diameter.
    readNonZero(s, D, 0, 1e+12, " Choke Inner Diam. (mm) = ");
    readValue(s, Lc, 0, 1e+12, " Choke Lenght (mm) = ");
    const ChokeDesign c = resonantChoke(s.st.freq.hz, D, Lc);

    f.newPass(s);
    // Cleared so that a shorter figure of a repeat leaves no digits of the
    // previous one behind.
    selectPanel(s, Panel::Panel19);
    s.clrScr();
    s.writeLn("Wire Lenght = " + f(c.W * 1000, 5, 1, "Wire Lenght") + " mm");
    s.writeLn("Wire Diam. = " + f(c.d * 1000, 5, 2, "Wire Diam.") + " mm");
    s.write("Turns Number = " + f(c.N, 5, 1, "Turns Number"));
    selectPanel(s, Panel::Panel22);
    s.clrScr();
    s.writeLn("Choke Diam. = " + f(c.D * 1000, 5, 1, "Choke Diam.") + " mm");
    s.write("Choke Lenght = " + f(c.Lc * 1000, 5, 1, "Choke Lenght") + " mm");
    f.report(s);

    if (askKey(s, " Change Choke Dim. (y/N) = ") != 'y') return;
  }
}

}  // namespace zv
