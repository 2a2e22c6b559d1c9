// Design for a gain below the maximum: the constant-gain circle, the load
// chosen on it and the source coefficient that matches the input.
#include "amplifier/gain_circles.h"

#include <cmath>
#include <string>

#include "amplifier/amplifier_record.h"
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

namespace {

// A magnitude for the message line: three decimals, an unbounded one as 999.
std::string magText(double v) { return fixed(v <= 999 ? v : 999, 0, 3); }

// Direction in degrees brought into -180..180 for the row a user reads.
double principalDeg(double deg) {
  const double d = std::remainder(deg, 360.0);
  return d == -180 ? 180 : d;
}

}  // namespace

GainDesignNote gainDesignNote(const DesignState& st) {
  if (!st.designGainSet) return {};
  const SParams sp = st.sWorking;
  if (!gainCircleAnywhere(sp, st.stability, st.designGainDb)) return {noGainCircleNote()};
  // The state holds the conjugate of the load chosen.
  const ChosenLoad c = chosenLoadOf(sp, st.gammaLMag, -st.gammaLAng);
  const bool out = c.gOutMag > 1, in = c.gInMag > 1;
  if (out || in) {
    std::string which;
    if (in) which = "|Gin| = " + magText(c.gInMag);
    if (in && out) which += ", ";
    if (out) which += "|Gout| = " + magText(c.gOutMag);
    std::string brief = in ? "|Gin|=" + magText(c.gInMag) : "|Gout|=" + magText(c.gOutMag);
    return {{"Unstable: " + which + " > 1", "Unstable: " + brief + ">1"}, true};
  }
  const std::string asked = fixed(st.designGainDb, 0, 1) + " dB";
  if (!c.gainDb) {
    // A load on the rim reflects all the power it is given.
    if (st.gammaLMag >= 1)
      return {{"Chosen Load Takes No Power: No Gain!", "Load Takes No Power!"}};
    return {};
  }
  if (std::fabs(*c.gainDb - st.designGainDb) <= 0.1) return {};
  const std::string gp = fixed(*c.gainDb, 0, 2) + " dB";
  return {{"Load Off the Gain Circle: Gp = " + gp + ", Not " + asked + "!",
           "Chosen Load Gives Gp = " + gp + "!", "Off Circle: Gp = " + gp + "!",
           "Off Circle: Gp=" + gp + "!", "Gp = " + gp + "!"}};
}

void designForGain(Session& s) {
  DesignState& st = s.st;
  const SParams sp = st.sWorking;
  const Stability k = st.stability;
  const std::string deg(kDeg);

  // Above MAG the circle shrinks to nothing: the gain is asked again. Only a
  // device with no circle even at 0 dB, the least gain accepted (MAG below
  // 0 dB), goes on from a load the user picks.
  const bool someGainHasACircle = gainCircleAnywhere(sp, k, 0).has_value();
  double G = 0;
  std::optional<GainCircle> circle;
  for (;;) {
    readValue(s, G, 0, 1000000, "Amplifier Gain (< MSG)  (dB) = ");
    circle = gainCircleAnywhere(sp, k, G);

    selectPanel(s, Panel::SchematicPanel);
    s.screen.textBackground(0);
    s.clrScr();
    selectPanel(s, Panel::RightMiddle);
    s.clrScr();
    s.writeLn(" Constant Gain Circle for " + fitted(G, 3, 1, 6) + " dB:");
    if (circle) {
      // Centre and radius together: what it takes to draw the circle on a
      // chart and pick a load on it.
      s.writeLn(" Radius " + fitted(circle->radius, 3, 3, 6) + "  Centre " +
                fitted(circle->centre, 4, 3, 6) + "/" +
                fitted(principalDeg(circle->centreDeg), 4, 1, 6) + " " + deg);
    } else {
      s.writeLn(" Radius   none");
    }
    // The note of an earlier gain design or L-match no longer holds. A
    // circle wholly outside the chart (the formula's branch above MAG)
    // holds active loads only.
    if (!circle)
      writeAmplifierNote(s, noGainCircleNote());
    else if (!(circle->centre - circle->radius < 1))
      writeAmplifierNote(s, {"Circle Outside the Chart: No Passive Load Gives It!",
                             "Circle Outside the Chart!", "Off Chart!"});
    else
      writeAmplifierNote(s);
    if (circle || !someGainHasACircle) break;
  }

  double rhoL = 0, phiD = 0;
  std::optional<GainSource> src;
  for (;;) {
    readValue(s, rhoL, 0, 1, "Refl.Coef.of Load Chosen from Smith Chart(mag.)=");
    readValue(s, phiD, 0, 180, "Refl.Coef.of Load Chosen from Smith Chart(phase)=");
    src = sourceForLoad(sp, k, rhoL, phiD / kDegPerRad);
    if (src) break;
    // 1 - S22 GL = 0: the input reflection is unbounded for this load.
    writeAmplifierNote(
        s, {"This Load Makes the Input Unbounded: Choose Another!", "Input Unbounded: New Load!",
            "Inp.Unbounded: New Load!", "Choose Another Load!"});
  }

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
  // What the chosen load really gives: another gain where it lies off the
  // circle, or an amplifier that can oscillate.
  const GainDesignNote note = gainDesignNote(st);
  writeAmplifierNote(s, note.forms, st.stability.K < 1 && !note.unstable);
}

}  // namespace zv
