#include "tube/lead_inductance.h"

#include <cmath>

#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv {

double leadInductanceNh(double l, double d) {
  return 0.2 * l * (std::log(4 * l) - std::log(d) - 1) + 0.1 * d;
}

namespace {

// A zero dimension leaves the wire formula undefined: refused like an
// out-of-range entry.
double askDimension(Session& s, const char* prompt) {
  double v = 0;
  readNonZero(s, v, 0, 1000000000, prompt);
  return v;
}

}  // namespace

double leadInductance(Session& s) {
  const double l = askDimension(s, "Terminal Lead Lenght (mm) = ");
  const double d = askDimension(s, "Terminal Lead Diam. (mm) = ");
  const double L = leadInductanceNh(l, d);
  selectPanel(s, Panel::PromptLine);
  s.write("Terminal Lead Inductance (nH) = " + fixed(L, 9, 2));
  pause(s);
  return L;
}

}  // namespace zv
