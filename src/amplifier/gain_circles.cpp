// Design for a gain below the maximum: the constant-gain circle, the load
// chosen on it and the source coefficient that matches the input.
#include <string>

#include "amplifier/amplifier.h"
#include "amplifier/message_line.h"
#include "amplifier/two_port.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv {

std::vector<std::string> noGainCircleNote() {
  return {"No Constant-Gain Circle for This Gain (Above MAG)!", "No Gain Circle (Above MAG)!",
          "No Gain Circle!"};
}

void designForGain(Session& s) {
  DesignState& st = s.st;
  const SParams sp = st.sWorking;
  const Stability k = st.stability;
  const std::string deg(kDeg);

  double G = 0;
  readValue(s, G, 0, 1000000, "Amplifier Gain (< MSG)  (dB) = ");
  const std::optional<double> r = gainCircleRadius(sp, k, G);

  selectPanel(s, Panel::SchematicPanel);
  s.screen.textBackground(0);
  s.clrScr();
  selectPanel(s, Panel::RightMiddle);
  s.clrScr();
  s.writeLn(" Radius of Constant Gain Circles:");
  if (r) {
    s.writeLn(" for Gain: " + fitted(G, 3, 1, 6) + " dB = " + fitted(*r, 3, 3, 9));
  } else {
    // Above MAG the circle shrinks to nothing; the design can still go on
    // from a load the user picks.
    s.writeLn(" for Gain: " + fixed(G, 3, 1) + " dB =  none");
  }
  // The note of an earlier gain design or L-match no longer holds.
  writeAmplifierNote(s, r ? std::vector<std::string>{} : noGainCircleNote());

  double rhoL = 0, phiD = 0;
  std::optional<GainSource> src;
  for (;;) {
    readValue(s, rhoL, 0, 1, "Refl.Coef.of Load Chosen from Smith Chart(mag.)=");
    readValue(s, phiD, 0, 180, "Refl.Coef.of Load Chosen from Smith Chart(phase)=");
    src = sourceForLoad(sp, k, rhoL, phiD / kDegPerRad);
    if (src) break;
    // 1 - S22 GL = 0: the input reflection is unbounded for this load.
    writeAmplifierNote(s, {"This Load Makes the Input Unbounded: Choose Another!",
                           "Input Unbounded: New Load!", "Choose Another Load!"});
  }
  writeAmplifierNote(s, r ? std::vector<std::string>{} : noGainCircleNote());

  selectPanel(s, Panel::RightMiddle);
  s.gotoXY(1, 3);
  s.writeLn(" Refl.Coef.Load Chosen = " + fixed(rhoL, 4, 3) + "/" + fixed(phiD, 4, 1) + " " + deg);
  s.writeLn(" Source Reflection.Coef.:");
  s.writeLn(" for Chosen Load = " + fixed(src->mag, 4, 3) + "/" +
            fixed(src->ang * kDegPerRad, 4, 1) + " " + deg);

  // The state holds the reflection coefficients of the device ports, the
  // conjugates of GL and GS, the same way the conjugate match leaves them,
  // so that the L-match needs no second convention.
  st.gammaLMag = rhoL;
  st.gammaLAng = -(phiD / kDegPerRad);
  st.gammaSMag = src->mag;
  st.gammaSAng = -src->ang;
  // The gain the user asked for: its circle is what the chosen load was
  // meant to lie on.
  st.designGainDb = G;
  st.designGainSet = true;
  recordReflections(st, src->mag, src->ang, rhoL, phiD / kDegPerRad, G);
}

}  // namespace zv
