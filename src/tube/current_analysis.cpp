#include "tube/current_analysis.h"

#include <cmath>
#include <string>
#include <string_view>

#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv {

CurrentComponents harmonicComponents(const CurrentSamples& x) {
  // A B C D E F G F1 E1 D1 C1 B1 A1 at indices 0..12.
  const double A = x[0], B = x[1], C = x[2], D = x[3], E = x[4], F = x[5], G = x[6];
  const double F1 = x[7], E1 = x[8], D1 = x[9], C1 = x[10], B1 = x[11], A1 = x[12];
  CurrentComponents r;
  r.dc = ((A + A1) / 2 + B + B1 + C + C1 + D + D1 + E + E1 + F + F1 + G) / 12;
  r.fundamental = ((A - A1) + 1.93 * (B - B1) + 1.73 * (C - C1) + 1.41 * (D - D1) + (E - E1) +
                   0.52 * (F - F1)) /
                  12;
  return r;
}

namespace {

// Largest current magnitude accepted in a sample, A: the range of every
// other entry of the tube stage, and small enough that no sum overflows.
constexpr double kMaxSample = 1000000000;

// Reads one set of 13 samples after its prompt. Returns false when a word
// before the 13th number is not an acceptable number.
bool readSampleSet(Session& s, CurrentSamples& out) {
  std::size_t n = 0;
  while (n < out.size()) {
    const std::string line = readLine(s);
    std::size_t i = 0;
    while (n < out.size()) {
      while (i < line.size() && line[i] == ' ') ++i;
      if (i >= line.size()) break;  // the set continues on the next line
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ') ++j;
      const auto v = parseNumber(std::string_view(line).substr(i, j - i));
      if (!v || std::fabs(*v) > kMaxSample) return false;
      out[n++] = *v;
      i = j;
    }
  }
  return true;
}

// Asks for one electrode's set until it is acceptable; `usable` may refuse
// a well-formed set whose components the later formulas cannot use.
template <typename Usable>
CurrentComponents askSampleSet(Session& s, std::string_view prompt, Usable usable) {
  for (;;) {
    selectPanel(s, Panel::PromptLine);
    s.write(prompt);
    CurrentSamples x{};
    if (!readSampleSet(s, x)) continue;
    const CurrentComponents c = harmonicComponents(x);
    if (usable(c)) return c;
  }
}

}  // namespace

TubeCurrents analyseCurrents(Session& s, double Es) {
  TubeCurrents I;
  const CurrentComponents plate = askSampleSet(
      s, "Plate Current - A B C D E F G-F1 E1 D1 C1 B1 A1 = ", [](const CurrentComponents& c) {
        return c.dc != 0 && c.fundamental != 0;
      });
  I.Ib = plate.dc;
  I.Ip1 = plate.fundamental;
  const auto any = [](const CurrentComponents&) { return true; };
  if (Es > 0) {
    const CurrentComponents screen =
        askSampleSet(s, "Screen Current - A B C D E F G-F1 E1 D1 C1 B1 A1 = ", any);
    I.Is = screen.dc;
    I.Is1 = screen.fundamental;
  }
  const CurrentComponents grid =
      askSampleSet(s, "Grid Current - A B C D E F G-F1 E1 D1 C1 B1 A1 = ", any);
  I.Ic = grid.dc;
  I.Ig1 = grid.fundamental;

  selectPanel(s, Panel::Panel14);
  s.clrScr();
  s.writeLn("Max. Plate DC Current (A) = " + fixed(I.Ib, 6, 3));
  s.writeLn("Max. Grid DC Current (A) = " + fixed(I.Ic, 6, 3));
  if (Es > 0) s.writeLn("Max. Screen DC Current (A) = " + fixed(I.Is, 6, 3));
  return I;
}

}  // namespace zv
