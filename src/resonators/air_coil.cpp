#include "resonators/air_coil.h"

#include <cmath>
#include <string>

#include "resonators/figures.h"
#include "resonators/resonators.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv {

bool AirCoilWinding::defined() const {
  return !tooFlat && radicand > 0 && std::isfinite(radicand) && std::isfinite(pitch) && pitch > 0;
}

AirCoilWinding windAirCoil(double L, double diameterMm, double lengthMm, double Rp, double Rl) {
  AirCoilWinding w;
  const double r = diameterMm / 50.8;  // radius, inch
  const double l = lengthMm / 25.4;    // length, inch
  const double form = diameterMm / lengthMm > 3 ? (9 - r / (5 * l)) * r + 10 * l : 9 * r + 10 * l;
  w.tooFlat = form <= 0;
  w.radicand = L * 1000000 * form / (r * r);
  w.n = std::sqrt(std::fmax(w.radicand, 0.0));
  w.pitch = lengthMm / w.n;
  w.tapTurns = std::sqrt(Rl / Rp) * w.n;
  return w;
}

namespace {

struct CoilEntries {
  double D = 0, len = 0;
  AirCoilWinding w;
};

// Asks the two dimensions until they give a winding. A coil so flat that
// its short-coil correction swallows it, or dimensions beyond what the
// arithmetic holds, are said on MessageLine and the dimensions asked again.
CoilEntries askCoil(Session& s, double L, double devRp, double Rl, std::string_view diamPrompt,
                    std::string_view lenPrompt, bool& messageUp) {
  for (;;) {
    CoilEntries e;
    readNonZero(s, e.D, 0, 1e12, diamPrompt);
    readNonZero(s, e.len, 0, 1e12, lenPrompt);
    e.w = windAirCoil(L, e.D, e.len, devRp, Rl);
    if (e.w.defined()) {
      if (messageUp) {
        selectPanel(s, Panel::MessageLine);
        s.clrScr();
        messageUp = false;
      }
      return e;
    }
    showMessage(s, e.w.tooFlat ? " Coil Too Flat: No Turns Number!" : kNotComputable);
    messageUp = true;
  }
}

// A coil needs a positive inductance; says so when the network left none.
bool inductancePositive(Session& s, double L) {
  if (L > 0 && std::isfinite(L)) return true;
  showMessage(s, " Inductance Not Positive: No Coil!");
  return false;
}

void clearRightPanels(Session& s) {
  selectPanel(s, Panel::RightBottom);
  s.clrScr();
  selectPanel(s, Panel::RightMiddle);
  s.clrScr();
  selectPanel(s, Panel::RightTop);
  s.clrScr();
}

// At column 25 of the current panel, row `row`: the text, with the rest of
// the row blanked so that a longer text of an earlier pass leaves nothing.
void writeAt25(Session& s, int row, const std::string& text) {
  s.gotoXY(25, row);
  const std::size_t room = 15;  // columns 25 to 39 of a right-hand panel
  s.write(text.size() < room ? text + std::string(room - text.size(), ' ') : text);
}

}  // namespace

void airCoil(Session& s, double L, double devRp, double Rl) {
  const DesignState& st = s.st;
  if (!inductancePositive(s, L)) return;
  bool messageUp = false;
  for (;;) {
    const CoilEntries e =
        askCoil(s, L, devRp, Rl, " Coil Inner Diam. (mm) = ", " Coil Lenght (mm) = ", messageUp);
    const AirCoilWinding& w = e.w;
    bool undefined = false;
    clearRightPanels(s);
    s.writeLn(" Inductance L=" + shown(L * 1000000000, 3, 1, undefined) + " nH");
    s.writeLn(" Inner Dia. D=" + fixed(e.D, 3, 1) + " mm");
    s.writeLn(" Coil Len.  l=" + fixed(e.len, 3, 1) + " mm");
    s.writeLn(" Turns Num. n=" + fixed(w.n, 4, 1));
    s.writeLn(" Wire Diam. d=" + fixed(w.pitch / 2, 3, 1) + "-" + fixed(w.pitch / 1.6, 3, 1) +
              "mm");
    s.writeLn(" (Close W.) d=" + fixed(w.pitch, 3, 1) + " mm");
    if (st.networkKey == 'c') s.writeLn(" Tap Turns  nt= " + shown(w.tapTurns, 3, 1, undefined));

    const double Qcoil = airQ(e.D, st.frequency);
    double QuCt = 0;
    readNonZero(s, QuCt, 0, 1e6, " Qu of Tuning Cap. (Ct)  Qu = ");
    const CircuitFigures f = circuitFigures(Qcoil, QuCt, st.workingQ);
    selectPanel(s, Panel::RightBottom);
    s.clrScr();
    s.writeLn(" Coil     Qu=" + shown(Qcoil, 3, 1, undefined));
    s.writeLn(" Tun.Cap. Qu=" + fixed(QuCt, 3, 1));
    s.writeLn(" Circuit  Qu=" + shown(f.Qcirc, 3, 1, undefined));
    s.writeLn(" Effic.   Ef=" + shown(f.efficiency, 3, 1, undefined) + " %");
    s.writeLn(" (lumped) BW=" +
              shown(lumpedBandwidthMHz(st.frequency, st.workingQ), 3, 1, undefined) + " MHz");
    s.write(" Cir.Loss Lo=" + (f.lossDefined ? shown(f.lossDb, 3, 2, undefined) : std::string()) +
            " dB");
    if (!f.lossDefined || undefined) {
      showMessage(s, f.lossDefined ? kNotComputable : kLossUnbounded);
      messageUp = true;
    }

    if (askKey(s, "Change Coil Dimensions (y/N) = ") != 'y') return;
  }
}

void airCoil2(Session& s, double L, double devRp, double Rl) {
  const DesignState& st = s.st;
  if (!inductancePositive(s, L)) return;
  bool messageUp = false;
  for (;;) {
    const CoilEntries e = askCoil(
        s, L, devRp, Rl, " Coil 2 Inner Diam. (mm) = ", " Coil 2 Lenght (mm) = ", messageUp);
    const AirCoilWinding& w = e.w;
    bool undefined = false;
    selectPanel(s, Panel::RightTop);
    s.textColor(14);
    writeAt25(s, 1, " L=" + shown(L * 1000000000, 3, 1, undefined) + " nH");
    writeAt25(s, 2, " D=" + fixed(e.D, 3, 1) + " mm");
    writeAt25(s, 3, " l=" + fixed(e.len, 3, 1) + " mm");
    writeAt25(s, 4, " n=" + fixed(w.n, 4, 1));
    writeAt25(s, 5, " d=" + fixed(w.pitch / 2, 3, 1) + "-" + fixed(w.pitch / 1.6, 3, 1) + "mm");
    writeAt25(s, 6, " d=" + fixed(w.pitch, 3, 1) + " mm");

    const double Qcoil = airQ(e.D, st.frequency);
    double QuCt = 0;
    readNonZero(s, QuCt, 0, 1e6, " Qu of Tuning Cap. (C2)  Qu = ");
    const CircuitFigures f = circuitFigures(Qcoil, QuCt, st.workingQ);
    selectPanel(s, Panel::RightBottom);
    s.textColor(1);
    writeAt25(s, 1, " Qu=" + shown(Qcoil, 3, 1, undefined));
    writeAt25(s, 2, " Qu=" + fixed(QuCt, 3, 1));
    writeAt25(s, 3, " Qu=" + shown(f.Qcirc, 3, 1, undefined));
    writeAt25(s, 4, " Ef=" + shown(f.efficiency, 3, 1, undefined) + " %");
    writeAt25(
        s, 5,
        " BW=" + shown(lumpedBandwidthMHz(st.frequency, st.workingQ), 3, 1, undefined) + " MHz");
    writeAt25(s, 6,
              " Lo=" + (f.lossDefined ? shown(f.lossDb, 3, 2, undefined) : std::string()) + " dB");
    if (!f.lossDefined || undefined) {
      showMessage(s, f.lossDefined ? kNotComputable : kLossUnbounded);
      messageUp = true;
    }

    if (askKey(s, "Change Coil Dimensions (y/N) = ") != 'y') return;
  }
}

}  // namespace zv
