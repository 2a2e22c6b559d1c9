#include "calculators/wilkinson_hybrid.h"

#include <cmath>

#include "screen/figure_text.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv {

WilkinsonImpedances completeWilkinson(double Zsum, double Zside, double Zline) {
  WilkinsonImpedances z{Zsum, Zside, Zline};
  if (Zsum == 0)
    z.Zsum = Zline * Zline / (2 * Zside);
  else if (Zside == 0)
    z.Zside = Zline * Zline / (2 * Zsum);
  else
    z.Zline = std::sqrt(2 * Zsum * Zside);
  return z;
}

WilkinsonLine wilkinsonLine(const WilkinsonImpedances& z, double vf, double omega,
                            double wavelength) {
  WilkinsonLine l;
  l.lengthMm = vf * wavelength * 250;
  l.Rbal = 2 * z.Zside;
  l.LwilkNh = 1000000000 * z.Zline / omega;
  l.CwilkPf = 1e+12 / (z.Zline * omega);
  return l;
}

namespace {

// An impedance that a later formula divides by: 0 is refused like an
// out-of-range entry.
double askNonZero(Session& s, const char* prompt) {
  double v = 0;
  readNonZero(s, v, 0, 1000000, prompt);
  return v;
}

}  // namespace

void wilkinsonHybridCalc(Session& s, double omega, double wavelength) {
  Figures f;
  for (;;) {
    double Zsum = 0, Zside = 0, Zline = 0;
    readValue(s, Zsum, 0, 1000000, "W.Sum Port Imped.(0 If Calc.Needed) (Ohm) = ");
    if (Zsum == 0) {
      Zside = askNonZero(s, "Wilk.Side Port Impedance (Ohm) = ");
      Zline = askNonZero(s, "Wilk.Line Charact.Imped. (Ohm) = ");
    } else {
      readValue(s, Zside, 0, 1000000, "W.Side Port Imped.(0 If Calc.Needed) (Ohm) = ");
      if (Zside == 0) Zline = askNonZero(s, "Wilk.Line Charact.Imped. (Ohm) = ");
    }
    const WilkinsonImpedances z = completeWilkinson(Zsum, Zside, Zline);

    f.newPass(s);
    selectPanel(s, Panel::Panel19);
    s.clrScr();
    s.writeLn(" Zsum=" + f(z.Zsum, 4, 1, "Zsum") + " Zline=" + f(z.Zline, 4, 1, "Zline") +
              " Zside=" + f(z.Zside, 4, 1, "Zside") + " Ohm");

    double vf = 0;
    readValue(s, vf, 0, 1, "W.Line Vel.F.(PE=.66;PEfoam=.80;PTFE=.69)= ");
    const WilkinsonLine l = wilkinsonLine(z, vf, omega, wavelength);
    selectPanel(s, Panel::Panel19);
    s.gotoXY(1, 2);
    s.writeLn(" W.Line =" + f(l.lengthMm, 4, 1, "W.Line") +
              " mm  Bal.Res.=" + f(l.Rbal, 4, 1, "Bal.Res.") + " Ohm");
    s.write(" Lwilk = " + f(l.LwilkNh, 4, 1, "Lwilk") +
            " nH  Cwilk = " + f(l.CwilkPf, 4, 1, "Cwilk") + " pF");
    f.report(s);

    if (askKey(s, "More Wilkinson Hybrid Calc. (y/N) = ") != 'y') return;
  }
}

}  // namespace zv
