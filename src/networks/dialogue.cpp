#include "networks/dialogue.h"

#include <cmath>

#include "networks/road_screen.h"
#include "screen/figure_text.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv::net {

std::string shown(double v, int width, int decimals) {
  // Four characters beyond the field's width before a figure takes a form
  // that fits: a row of two figures then still ends inside its panel.
  return figureText(v, width, decimals, width + 4);
}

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
  s.write(" Qrl = " + fitted(Qrl, 5, 1, 5) + ",  Qm = " + fitted(Qm, 5, 1, 5) +
          ",  Qd = " + fitted(Qd, 5, 1, 5));
}

void writeCompensationFigures(Session& s, double Qrl, double Qm, double qd) {
  selectPanel(s, Panel::Panel12);
  s.write(" Qrl = " + fitted(Qrl, 5, 1, 5) + ",   Qm =" + fitted(Qm, 5, 1, 5) +
          ",   Qd = " + fitted(qd, 5, 1, 5));
}

void writeWorkingQ(Session& s, double Q, int width) {
  selectPanel(s, Panel::Panel12);
  s.gotoXY(9, 2);
  s.textColor(13);
  s.write(" Working Q = " + fitted(Q, width, 1, 15));
}

}  // namespace zv::net
