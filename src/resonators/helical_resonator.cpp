#include "resonators/helical_resonator.h"

#include <cmath>
#include <string>

#include "resonators/figures.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/network_table.h"

namespace zv {

bool Helix::defined() const {
  return N > 0 && std::isfinite(N) && std::isfinite(pitch) && pitch > 0 && std::isfinite(Qround) &&
         Qround > 0;
}

Helix designHelix(double L, double Ds, double Hs, double Rp, double Rl, double frequencyHz) {
  Helix h;
  h.d = 0.55 * Ds;
  h.b = Hs - Ds / 2;
  h.N = std::sqrt((L * 1000000 * h.b * 0.001) / (h.d * h.d * 0.6975 * 0.000001));
  h.pitch = h.b / h.N;
  h.tapTurns = std::sqrt(Rl / Rp) * h.N;
  h.Qround = airQ(Ds, frequencyHz);
  h.Qsquare = 1.2 * h.Qround;
  return h;
}

void helicalResonator(Session& s, double L, double devRp, double Rl) {
  helicalResonatorOf(s, L, devRp, Rl, 0);
}

void helicalResonatorOf(Session& s, double L, double devRp, double Rl, int coil) {
  const DesignState& st = s.st;
  if (!(L > 0) || notComputable(L)) {
    showMessage(s, " Inductance Not Positive: No Helix!");
    return;
  }
  RealisationNoteWriter note(s.st, "Helical resonator",
                             coil == 0   ? RealisationNoteWriter::Only
                             : coil == 1 ? RealisationNoteWriter::First
                                         : RealisationNoteWriter::Second,
                             coil == 0 ? "" : "Helix " + std::to_string(coil) + ": ");
  bool messageUp = false;  // a message of ours that the minimum length must not overwrite in part
  for (;;) {
    double Ds = 0, Hs = 0;
    if (messageUp) {
      clearMessage(s);
      messageUp = false;
    }
    readNonZero(s, Ds, 0, 1e12, " Shield Inner Diam./Dim. (mm) = ");
    do {
      selectPanel(s, Panel::MessageLine);
      s.write("Minim. Shield Inner Lenght = " + fitted(1.1 * Ds, 5, 1, 9) + " mm");
      readValue(s, Hs, 0, 1e12, "Shield Inner Lenght = ");
    } while (!shieldLongEnough(Ds, Hs));
    clearMessage(s);

    const Helix h = designHelix(L, Ds, Hs, devRp, Rl, st.freq.hz);
    if (!h.defined()) {
      // Dimensions so far from any real helix that the arithmetic fails.
      showMessage(s, kNotComputable);
      messageUp = true;
      continue;
    }
    bool undefined = false;
    clearRightPanels(s);
    note.beginPass();
    // Each row as the screen shows it, and the same value in the note.
    auto line = [&](const std::string& screenLabel, const std::string& noteLabel,
                    const std::string& value, const std::string& unit,
                    bool end = true) { note.show(s, screenLabel, noteLabel, value, unit, end); };
    line(" Inductance L = ", "Inductance L", fitted(L * 1000000000, 3, 1, 10), " nH");
    line(" Shield Inner Diam./Dim. = ", "Shield inner diameter (side)", fitted(Ds, 3, 1, 10),
         " mm");
    line(" Shield Inner Lenght = ", "Shield inner length", fitted(Hs, 3, 1, 10), " mm");
    line(" Coil  Mean  Diam. = ", "Coil mean diameter", fitted(h.d, 3, 1, 10), " mm");
    line(" Coil Lenght = ", "Coil length", fitted(h.b, 3, 1, 10), " mm");
    line(" Helix Turns Numb. = ", "Turns", fitted(h.N, 3, 1, 9), "");
    line(" Helix Wire Diam. = ", "Wire diameter",
         fitted(h.pitch / 2, 3, 1, 6) + "-" + fitted(h.pitch / 1.6, 3, 1, 6), " mm");
    if (tapInsteadOfCc(st.networkKey))
      line(" If Used,Tap Turns Num.= ", "Tap turns", shown(h.tapTurns, 3, 1, undefined), "", false);

    double QuCt = 0;
    readNonZero(s, QuCt, 0, 1e6, " Qu of Tuning Cap. (Ct)  Qu = ");
    const CircuitFigures round = circuitFigures(h.Qround, QuCt, st.workingQ);
    selectPanel(s, Panel::RightMiddle);
    s.clrScr();
    s.writeLn("   Round Helix Shield:");
    line(" Helix Coil Qu = ", "Round shield: helix Qu", fitted(h.Qround, 3, 1, 10), "");
    line(" Tun. Cap. Qu = ", "Tuning capacitor Qu", fitted(QuCt, 3, 1, 10), "");
    line(" Circuit Qu = ", "Round shield: circuit Qu", shown(round.Qcirc, 3, 1, undefined), "");
    line(" Efficiency = ", "Round shield: efficiency", shown(round.efficiency, 3, 1, undefined),
         " %");
    line(" Bandwidth BW(lumped) = ", "Bandwidth (lumped)",
         shown(lumpedBandwidthMHz(st.freq.hz, st.workingQ), 3, 1, undefined), " MHz");
    line(" Circ. Loss = ", "Round shield: circuit loss",
         round.lossDefined ? shown(round.lossDb, 3, 2, undefined) : "", " dB", false);

    const CircuitFigures square = circuitFigures(h.Qsquare, QuCt, st.workingQ);
    selectPanel(s, Panel::RightBottom);
    s.clrScr();
    s.writeLn("   Square Helix Shield:");
    line(" Helix Coil Qu = ", "Square shield: helix Qu", shown(h.Qsquare, 3, 1, undefined), "");
    s.writeLn(" Tun. Cap. Qu = " + fitted(QuCt, 3, 1, 10));
    line(" Circuit Qu = ", "Square shield: circuit Qu", shown(square.Qcirc, 3, 1, undefined), "");
    line(" Efficiency = ", "Square shield: efficiency", shown(square.efficiency, 3, 1, undefined),
         " %");
    line(" Circ. Loss = ", "Square shield: circuit loss",
         square.lossDefined ? shown(square.lossDb, 3, 2, undefined) : "", " dB", false);
    // The sweep takes the round shield, the lower of the two Qs.
    note.setQ(h.Qround, QuCt);
    if (!round.lossDefined || !square.lossDefined || undefined) {
      showMessage(s, undefined ? kNotComputable : kLossUnbounded);
      messageUp = true;
    }

    if (askKey(s, " Change Helix Dimensions (y/N) = ") != 'y') return;
  }
}

}  // namespace zv
