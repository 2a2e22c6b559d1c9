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
  const bool wideband = st.networkKey == 'w';
  RealisationNoteWriter note(s.st, "Air-core coil",
                             wideband ? RealisationNoteWriter::First : RealisationNoteWriter::Only,
                             wideband ? "Coil 1: " : "");
  bool messageUp = false;
  for (;;) {
    const CoilEntries e =
        askCoil(s, L, devRp, Rl, " Coil Inner Diam. (mm) = ", " Coil Lenght (mm) = ", messageUp);
    const AirCoilWinding& w = e.w;
    bool undefined = false;
    clearRightPanels(s);
    note.beginPass();
    // Each row as the screen shows it, and the same value in the note.
    auto line = [&](const std::string& screenLabel, const std::string& noteLabel,
                    const std::string& value, const std::string& unit) {
      note.show(s, screenLabel, noteLabel, value, unit);
    };
    line(" Inductance L=", "Inductance L", shown(L * 1000000000, 3, 1, undefined), " nH");
    line(" Inner Dia. D=", "Inner diameter D", fitted(e.D, 3, 1, 9), " mm");
    line(" Coil Len.  l=", "Coil length l", fitted(e.len, 3, 1, 9), " mm");
    line(" Turns Num. n=", "Turns n", fitted(w.n, 4, 1, 9), "");
    line(" Wire Diam. d=", "Wire diameter d",
         fitted(w.pitch / 2, 3, 1, 5) + "-" + fitted(w.pitch / 1.6, 3, 1, 5), "mm");
    line(" (Close W.) d=", "Wire diameter d (close wound)", fitted(w.pitch, 3, 1, 9), " mm");
    if (st.networkKey == 'c')
      line(" Tap Turns  nt= ", "Tap turns nt", shown(w.tapTurns, 3, 1, undefined), "");

    const double Qcoil = airQ(e.D, st.frequency);
    double QuCt = 0;
    readNonZero(s, QuCt, 0, 1e6, " Qu of Tuning Cap. (Ct)  Qu = ");
    const CircuitFigures f = circuitFigures(Qcoil, QuCt, st.workingQ);
    selectPanel(s, Panel::RightBottom);
    s.clrScr();
    line(" Coil     Qu=", "Coil Qu", shown(Qcoil, 3, 1, undefined), "");
    line(" Tun.Cap. Qu=", "Tuning capacitor Qu", fitted(QuCt, 3, 1, 9), "");
    line(" Circuit  Qu=", "Circuit Qu", shown(f.Qcirc, 3, 1, undefined), "");
    line(" Effic.   Ef=", "Efficiency", shown(f.efficiency, 3, 1, undefined), " %");
    line(" (lumped) BW=", "Bandwidth (lumped)",
         shown(lumpedBandwidthMHz(st.frequency, st.workingQ), 3, 1, undefined), " MHz");
    const std::string loss = f.lossDefined ? shown(f.lossDb, 3, 2, undefined) : std::string();
    s.write(" Cir.Loss Lo=" + loss + " dB");
    note.add("Circuit loss", loss + " dB");
    note.setQ(Qcoil, QuCt);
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
  RealisationNoteWriter note(s.st, "Air-core coil", RealisationNoteWriter::Second, "Coil 2: ");
  bool messageUp = false;
  for (;;) {
    const CoilEntries e = askCoil(
        s, L, devRp, Rl, " Coil 2 Inner Diam. (mm) = ", " Coil 2 Lenght (mm) = ", messageUp);
    const AirCoilWinding& w = e.w;
    bool undefined = false;
    // Each figure kept to the room its row leaves beside label and unit.
    auto fit = [&](double v, int width, int decimals, int room) {
      if (std::isfinite(v)) return fitted(v, width, decimals, room);
      undefined = true;
      return std::string();
    };
    note.beginPass();
    auto at25 = [&](int row, const std::string& screenLabel, const std::string& noteLabel,
                    const std::string& value, const std::string& unit) {
      writeAt25(s, row, screenLabel + value + unit);
      note.add(noteLabel, value + unit);
    };
    selectPanel(s, Panel::RightTop);
    s.textColor(14);
    at25(1, " L=", "Inductance L", fit(L * 1000000000, 3, 1, 9), " nH");
    at25(2, " D=", "Inner diameter D", fit(e.D, 3, 1, 9), " mm");
    at25(3, " l=", "Coil length l", fit(e.len, 3, 1, 9), " mm");
    at25(4, " n=", "Turns n", fit(w.n, 4, 1, 12), "");
    at25(5, " d=", "Wire diameter d", fit(w.pitch / 2, 3, 1, 5) + "-" + fit(w.pitch / 1.6, 3, 1, 5),
         "mm");
    at25(6, " d=", "Wire diameter d (close wound)", fit(w.pitch, 3, 1, 9), " mm");

    const double Qcoil = airQ(e.D, st.frequency);
    double QuCt = 0;
    readNonZero(s, QuCt, 0, 1e6, " Qu of Tuning Cap. (C2)  Qu = ");
    const CircuitFigures f = circuitFigures(Qcoil, QuCt, st.workingQ);
    selectPanel(s, Panel::RightBottom);
    s.textColor(1);
    at25(1, " Qu=", "Coil Qu", fit(Qcoil, 3, 1, 11), "");
    at25(2, " Qu=", "Tuning capacitor (C2) Qu", fit(QuCt, 3, 1, 11), "");
    at25(3, " Qu=", "Circuit Qu", fit(f.Qcirc, 3, 1, 11), "");
    at25(4, " Ef=", "Efficiency", fit(f.efficiency, 3, 1, 9), " %");
    at25(5, " BW=", "Bandwidth (lumped)",
         fit(lumpedBandwidthMHz(st.frequency, st.workingQ), 3, 1, 7), " MHz");
    at25(6, " Lo=", "Circuit loss",
         f.lossDefined ? fit(f.lossDb, 3, 2, 8) : std::string(), " dB");
    note.setQ(Qcoil, QuCt);
    if (!f.lossDefined || undefined) {
      showMessage(s, f.lossDefined ? kNotComputable : kLossUnbounded);
      messageUp = true;
    }

    if (askKey(s, "Change Coil Dimensions (y/N) = ") != 'y') return;
  }
}

}  // namespace zv
