#include "resonators/helical_resonator.h"

#include <cmath>
#include <string>

#include "resonators/figures.h"
#include "resonators/resonators.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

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
  const DesignState& st = s.st;
  if (!(L > 0 && std::isfinite(L))) {
    showMessage(s, " Inductance Not Positive: No Helix!");
    return;
  }
  bool messageUp = false;  // a message of ours that the minimum length must not overwrite in part
  for (;;) {
    double Ds = 0, Hs = 0;
    if (messageUp) {
      selectPanel(s, Panel::MessageLine);
      s.clrScr();
      messageUp = false;
    }
    readNonZero(s, Ds, 0, 1e12, " Shield Inner Diam./Dim. (mm) = ");
    do {
      selectPanel(s, Panel::MessageLine);
      s.write("Minim. Shield Inner Lenght = " + fixed(1.1 * Ds, 5, 1) + " mm");
      readValue(s, Hs, 0, 1e12, "Shield Inner Lenght = ");
    } while (!shieldLongEnough(Ds, Hs));
    selectPanel(s, Panel::MessageLine);
    s.clrScr();

    const Helix h = designHelix(L, Ds, Hs, devRp, Rl, st.frequency);
    if (!h.defined()) {
      // Dimensions so far from any real helix that the arithmetic fails.
      showMessage(s, kNotComputable);
      messageUp = true;
      continue;
    }
    bool undefined = false;
    selectPanel(s, Panel::RightBottom);
    s.clrScr();
    selectPanel(s, Panel::RightMiddle);
    s.clrScr();
    selectPanel(s, Panel::RightTop);
    s.clrScr();
    s.writeLn(" Inductance L = " + fixed(L * 1000000000, 3, 1) + " nH");
    s.writeLn(" Shield Inner Diam./Dim. = " + fixed(Ds, 3, 1) + " mm");
    s.writeLn(" Shield Inner Lenght = " + fixed(Hs, 3, 1) + " mm");
    s.writeLn(" Coil  Mean  Diam. = " + fixed(h.d, 3, 1) + " mm");
    s.writeLn(" Coil Lenght = " + fixed(h.b, 3, 1) + " mm");
    s.writeLn(" Helix Turns Numb. = " + fixed(h.N, 3, 1));
    s.writeLn(" Helix Wire Diam. = " + fixed(h.pitch / 2, 3, 1) + "-" + fixed(h.pitch / 1.6, 3, 1) +
              " mm");
    if (st.networkKey == 'c')
      s.write(" If Used,Tap Turns Num.= " + shown(h.tapTurns, 3, 1, undefined));

    double QuCt = 0;
    readNonZero(s, QuCt, 0, 1e6, " Qu of Tuning Cap. (Ct)  Qu = ");
    const CircuitFigures round = circuitFigures(h.Qround, QuCt, st.workingQ);
    selectPanel(s, Panel::RightMiddle);
    s.clrScr();
    s.writeLn("   Round Helix Shield:");
    s.writeLn(" Helix Coil Qu = " + fixed(h.Qround, 3, 1));
    s.writeLn(" Tun. Cap. Qu = " + fixed(QuCt, 3, 1));
    s.writeLn(" Circuit Qu = " + shown(round.Qcirc, 3, 1, undefined));
    s.writeLn(" Efficiency = " + shown(round.efficiency, 3, 1, undefined) + " %");
    s.writeLn(" Bandwidth BW(lumped) = " +
              shown(lumpedBandwidthMHz(st.frequency, st.workingQ), 3, 1, undefined) + " MHz");
    s.write(" Circ. Loss = " + (round.lossDefined ? shown(round.lossDb, 3, 2, undefined) : "") +
            " dB");

    const CircuitFigures square = circuitFigures(h.Qsquare, QuCt, st.workingQ);
    selectPanel(s, Panel::RightBottom);
    s.clrScr();
    s.writeLn("   Square Helix Shield:");
    s.writeLn(" Helix Coil Qu = " + shown(h.Qsquare, 3, 1, undefined));
    s.writeLn(" Tun. Cap. Qu = " + fixed(QuCt, 3, 1));
    s.writeLn(" Circuit Qu = " + shown(square.Qcirc, 3, 1, undefined));
    s.writeLn(" Efficiency = " + shown(square.efficiency, 3, 1, undefined) + " %");
    s.write(" Circ. Loss = " + (square.lossDefined ? shown(square.lossDb, 3, 2, undefined) : "") +
            " dB");
    if (!round.lossDefined || !square.lossDefined || undefined) {
      showMessage(s, undefined ? kNotComputable : kLossUnbounded);
      messageUp = true;
    }

    if (askKey(s, " Change Helix Dimensions (y/N) = ") != 'y') return;
  }
}

}  // namespace zv
