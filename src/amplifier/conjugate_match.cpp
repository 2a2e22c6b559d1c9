// Stability factor, maximum gains and the simultaneous conjugate match.
#include "amplifier/conjugate_match.h"

#include <cmath>
#include <string>

#include "amplifier/amplifier_record.h"
#include "amplifier/two_port.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"

namespace zv {

void computeStability(Session& s) {
  s.st.stability = stabilityOf(s.st.sWorking);
  recordTwoPort(s.st);
}

namespace {

std::string impedanceRow(const PortImpedance& z) {
  return " Z = " + fixed(z.R, 9, 2) + " " + (z.X >= 0 ? "+" : "-") + " j " +
         fixed(std::fabs(z.X), 9, 2) + " ohm";
}

}  // namespace

void designConjugateMatch(Session& s) {
  DesignState& st = s.st;
  const ConjugateMatch m = conjugateMatchOf(st.sWorking, st.stability);
  const std::string deg(kDeg);

  selectPanel(s, Panel::Panel14);
  s.screen.textBackground(0);
  s.clrScr();
  selectPanel(s, Panel::SchematicPanel);
  s.screen.textBackground(0);
  s.clrScr();
  clearMessage(s);
  selectPanel(s, Panel::HeadPanel);
  s.clrScr();
  s.writeLn(" Max Available Gain = " + fixed(m.MAG, 6, 2) + " dB");
  s.writeLn(" Max  Stable  Gain  = " + fixed(m.MSG, 6, 2) + " dB");
  s.writeLn(" Sour.Refl.Coeff.= " + fixed(m.gammaSMag, 6, 3) + "/" + fixed(m.gammaSDeg, 4, 1) +
            " " + deg);
  s.write(" Load Refl.Coeff.= " + fixed(m.gammaLMag, 6, 3) + "/" + fixed(m.gammaLDeg, 4, 1) + " " +
          deg);
  recordReflections(st, m.gammaSMag, m.gammaSAng, m.gammaLMag, m.gammaLAng, std::nullopt);

  selectPanel(s, Panel::TitleLine);
  s.clrScr();
  s.write(std::string(" Stability Factor K = ") + (st.stability.b1SignChar == '-' ? '-' : '+') +
          " " + fitted(st.stability.K, 3, 4, 10));

  int k = 0;
  do {
    k = askKey(s, "Input or Output Circ. Designe (i/o) = ");
  } while (k != 'i' && k != 'o');

  selectPanel(s, Panel::Panel14);
  s.clrScr();
  if (k == 'i') s.textColor(14);
  s.writeLn(" DEVICE INPUT IMPEDANCE:");
  s.writeLn(impedanceRow(m.input));
  s.textColor(12);
  if (k == 'o') s.textColor(14);
  s.writeLn(" DEVICE OUTPUT IMPEDANCE:");
  s.write(impedanceRow(m.output));

  const PortImpedance& z = k == 'i' ? m.input : m.output;
  st.devRs = z.R;
  st.devXs = z.X;
  st.gammaSMag = m.gammaSMag;
  st.gammaSAng = m.gammaSAng;
  st.gammaLMag = m.gammaLMag;
  st.gammaLAng = m.gammaLAng;
  st.designGainSet = false;  // the match is for the maximum gain, not a typed one

  // The networks that follow need a port with a resistance and a reactance
  // to divide by: an open port (|G| = 1 at 0 degrees) or a lossless or
  // negative one (|G| >= 1, at K = 1 or with |Delta| > 1) has no match.
  if (!z.finite || !(z.R > 0)) {
    showMessage(s, z.finite ? "Port Resistance Not Positive: No Network Can Match It!"
                            : "Port Is an Open Circuit: No Network Can Match It!");
    if (!(st.devRs > 0)) st.devRs = kTypedZero;
  }
  if (st.devXs == 0) st.devXs = -kTypedZero;
  if (z.finite && z.R > 0) recordDeviceHandedOn(st, z.R, z.X);
}

}  // namespace zv
