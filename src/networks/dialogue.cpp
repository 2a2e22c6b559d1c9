#include "networks/dialogue.h"

#include <cmath>

#include "networks/networks.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv::net {

std::string shown(double v, int width, int decimals) { return fixedOrDashes(v, width, decimals); }

bool allFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (notComputable(v)) return false;
  return true;
}

void noteNotNeeded(Session& s) { showMessage(s, " ---: Element Not Needed (Short or Open)"); }

void endImpossible(Session& s, std::string_view message) {
  showMessage(s, message);
  pause(s);
  showMessage(s, message);
  throw DesignImpossible{};
}

void requirePositive(Session& s, std::initializer_list<double> resistances) {
  for (double r : resistances)
    if (!(r > 0)) endImpossible(s, "Not Possible! (R<=0) Negative Resistance !");
}

void writeQFigures(Session& s, double Qrl, double Qm, double Qd) {
  selectPanel(s, Panel::Panel12);
  s.write(" Qrl = " + fixed(Qrl, 5, 1) + ",  Qm = " + fixed(Qm, 5, 1) +
          ",  Qd = " + fixed(Qd, 5, 1));
}

void writeWorkingQ(Session& s, double Q, int width) {
  selectPanel(s, Panel::Panel12);
  s.gotoXY(9, 2);
  s.textColor(13);
  s.write(" Working Q = " + fixed(Q, width, 1));
}

}  // namespace zv::net
