#include "resonators/figures.h"

#include <cmath>

#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv {

CircuitFigures circuitFigures(double Qelement, double QuCt, double workingQ) {
  CircuitFigures f;
  f.Qcirc = 1.0 / (1.0 / QuCt + 1.0 / Qelement);
  const double kept = 1.0 - workingQ / f.Qcirc;  // fraction of the power reaching the load
  f.efficiency = kept * 100.0;
  // 10 log10((1/kept)^2) written without the square, so that a kept fraction
  // near zero cannot overflow on the way to a finite loss.
  f.lossDefined = kept != 0.0;
  f.lossDb = f.lossDefined ? -20.0 * std::log10(std::fabs(kept)) : 0.0;
  return f;
}

double airQ(double mm, double frequencyHz) { return 1.97 * mm * std::sqrt(frequencyHz * 0.000001); }

std::string shown(double value, int width, int decimals, bool& undefined) {
  if (std::isfinite(value)) return fixed(value, width, decimals);
  undefined = true;
  return {};
}

void readNonZero(Console& con, double& out, double lo, double hi, std::string_view prompt) {
  do {
    readValue(con, out, lo, hi, prompt);
  } while (out == 0.0);
}

void showMessage(Console& con, std::string_view message) {
  selectPanel(con, Panel::MessageLine);
  con.clrScr();
  con.write(message);
}

}  // namespace zv
