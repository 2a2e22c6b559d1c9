#include "calculators/heatsink.h"

#include <cmath>
#include <limits>
#include <string>

#include "screen/figure_text.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv {

HeatsinkResult heatsink(double Ta, double Tj, double P, double Rjc, double Rcs, double Rthh) {
  HeatsinkResult r;
  r.Rthh = Rthh;
  if (Rthh == 0) {
    r.rthhComputed = true;
    if (P == 0) {
      // No heat flows: every point of the path sits at the ambient temperature.
      r.Rthh = std::numeric_limits<double>::quiet_NaN();
      r.Tc = Ta;
      r.Tj = Ta;
      return r;
    }
    r.Rthh = ((Tj - Ta) / P - Rjc) - Rcs;
  }
  // The heat P flows through the series path junction - case - heatsink -
  // air, so each node is P times the resistance below it above ambient.
  r.Tc = Ta + P * (Rcs + r.Rthh);
  r.Tj = r.Tc + P * Rjc;
  return r;
}

void heatsinkCalc(Session& s) {
  const std::string deg(kDeg);
  Figures f;
  for (;;) {
    double Ta = 0, Tj = 0, P = 0, Rjc = 0, Rcs = 0, Rthh = 0;
    readValue(s, Ta, 0, 1000000, "Max. Ambient Temeprature (" + deg + "C) = ");
    readValue(s, Tj, 0, 1000000, "Max.Junct.Temp. (Ge=100, Si=200 " + deg + "C) = ");
    readValue(s, P, 0, 1000000, "Total Disipation Power (W) = ");
    readValue(s, Rjc, 0, 1000000, "Semic.Int.Therm.Res.Rth(junct-case) (K/W) = ");
    readValue(s, Rcs, 0, 1000000, "Contact Surface Therm.Res.Rth(case-hsink) (K/W)= ");
    readValue(s, Rthh, 0, 1000000, "Hsink Therm.Res.Rthh (0 if calc.needed) (K/W) = ");
    const HeatsinkResult r = heatsink(Ta, Tj, P, Rjc, Rcs, Rthh);

    f.newPass(s);
    selectPanel(s, Panel::Panel22);
    s.clrScr();
    if (r.rthhComputed)
      s.writeLn(" Max.Hsink Th.Res.Rthh= " + f(r.Rthh, 5, 3, "Max.Hsink Th.Res.Rthh") + " K/W");
    const std::string tc =
        " Case Temperature Tc= " + f(r.Tc, 4, 1, "Case Temperature Tc") + " " + deg + "C";
    if (r.rthhComputed) {
      s.write(tc);
    } else {
      // A given heatsink: the junction temperature it leads to is the answer
      // the user needs, the case temperature the check beside it.
      s.writeLn(tc);
      s.write(" Junction Temperature Tj= " + f(r.Tj, 4, 1, "Junction Temperature Tj") + " " + deg +
              "C");
    }
    f.report(s);

    if (askKey(s, "More Heatsink Calc. (y/N) = ") != 'y') return;
  }
}

}  // namespace zv
