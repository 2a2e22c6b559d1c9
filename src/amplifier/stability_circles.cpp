// Input and output stability circles of a potentially unstable device.
#include "amplifier/stability_circles.h"

#include <string>

#include "amplifier/message_line.h"
#include "amplifier/two_port.h"
#include "screen/format.h"
#include "screen/panels.h"

namespace zv {

void showStabilityCircles(Session& s) {
  DesignState& st = s.st;
  const StabilityCircles c = stabilityCirclesOf(st.sWorking, st.stability);
  const std::string deg(kDeg);

  // The warning and whether a circle is a line, on a cleared line: a note
  // of an earlier step no longer holds for these S-parameters.
  writeAmplifierNote(s, {}, true);

  selectPanel(s, Panel::Panel14);
  s.clrScr();
  auto rows = [&](const StabilityCircle& circle, const char* side, bool last) {
    const std::string cent = std::string(" Cent.Stab.Circ.on ") + side + ".=";
    const std::string radi = std::string(" Radi.Stab.Circ.on ") + side + ".=";
    if (circle.line) {
      s.writeLn(cent + " Infinite");
      s.write(radi + " Infinite");
    } else {
      s.writeLn(cent + fixed(circle.centre, 4, 3) + "/" + fixed(circle.centreDeg, 4, 1) + " " +
                deg);
      s.write(radi + fixed(circle.radius, 4, 3) + " " +
              (circle.centreInside ? "INSIDE" : "OUTSIDE"));
    }
    if (!last) s.writeLn();
  };
  rows(c.input, "Inp", false);
  rows(c.output, "Out", true);

  selectPanel(s, Panel::TitleLine);
  s.clrScr();
  s.write(std::string(" Stability Factor K = ") + (st.stability.b1SignChar == '-' ? '-' : '+') +
          fitted(st.stability.K, 6, 3, 9));

  selectPanel(s, Panel::HeadPanel);
  s.clrScr();
  s.writeLn();
  s.writeLn(" Max. Stable Gain = " + fixed(c.MSG, 6, 1) + " dB");
}

}  // namespace zv
