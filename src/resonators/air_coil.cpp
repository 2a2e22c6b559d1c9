#include "resonators/air_coil.h"

#include <cmath>
#include <string>

#include "resonators/figures.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"
#include "state/network_table.h"

namespace zv {

namespace {

// Lundin's rational functions.
double f1(double z) { return (1 + 0.383901 * z + 0.017108 * z * z) / (1 + 0.258952 * z); }
double f2(double z) { return 0.093842 * z + 0.002029 * z * z - 0.000801 * z * z * z; }

}  // namespace

double nagaokaCoefficient(double x) {
  if (x <= 1) return f1(x * x) - 4 * x / (3 * kPi);
  const double z = 1 / (x * x);
  return 2 / (kPi * x) * ((std::log(4 * x) - 0.5) * f1(z) + f2(z));
}

double rosaMutualCorrection(double n) {
  if (!(n > 1)) return 0;
  // The series is exact to 1e-8 at n = 1 (where B is 0) and better above.
  const double n2 = n * n, n3 = n2 * n, n5 = n3 * n2, n7 = n5 * n2, n9 = n7 * n2;
  return std::log(2 * kPi) - 1.5 - std::log(n) / (6 * n) - 0.33084236 / n - 1 / (120 * n3) +
         1 / (504 * n5) - 0.0011923 / n7 + 0.0005068 / n9;
}

double solenoidInductance(double n, double meanDiameter, double length, double wire) {
  const double a = meanDiameter / 2, an = a * n, pitch = length / n;
  const double sheet = kMu0 * kPi * an * an / length * nagaokaCoefficient(meanDiameter / length);
  const double A = 1.5 - std::log(2 * pitch / wire);
  return sheet - kMu0 * an * (A + rosaMutualCorrection(n));
}

bool AirCoilWinding::defined() const {
  return solved && std::isfinite(n) && n > 0 && std::isfinite(pitch) && pitch > 0 &&
         std::isfinite(meanDiameter);
}

AirCoilWinding windAirCoil(double L, double diameterMm, double lengthMm, double Rp, double Rl) {
  AirCoilWinding w;
  const double D = diameterMm * 1e-3, len = lengthMm * 1e-3;
  // The coil as proposed: n turns over len, the wire pitch / 1.8 thick, its
  // centre on D + wire.
  auto inductance = [&](double n) {
    const double wire = len / n * kSpacedWirePerPitch;
    return solenoidInductance(n, D + wire, len, wire);
  };
  if (!(L > 0 && std::isfinite(L))) return w;
  // A start: the current sheet on the former itself. The wire's thickness
  // then widens the coil and fewer turns are needed, so the answer lies
  // below; go up first only if the round-wire corrections put it above.
  const double a = D / 2;
  double top = std::sqrt(L * len / (kMu0 * kPi * a * a * nagaokaCoefficient(D / len)));
  if (!(top > 0 && std::isfinite(top))) return w;
  for (int k = 0;; ++k) {
    const double l = inductance(top);
    if (std::isnan(l)) return w;
    if (l >= L) break;
    top *= 2;
    if (k > 2100 || !std::isfinite(top)) {
      w.tooFlat = true;
      return w;
    }
  }
  // Down in small steps to the first n that falls short: the largest root
  // lies between it and the step above. (Steps of 10 % do not step over the
  // shallow dip a few thick turns on a long thin former can make.)
  double low = top;
  for (int k = 0;; ++k) {
    const double l = inductance(low);
    if (std::isnan(l)) return w;
    if (k > 20000 || !(low > 0)) {
      w.tooFlat = true;
      return w;
    }
    if (l < L) break;
    top = low;
    low /= 1.1;
  }
  for (int k = 0; k < 200 && top - low > top * 4e-16; ++k) {
    const double mid = 0.5 * (low + top);
    (inductance(mid) >= L ? top : low) = mid;
  }
  w.n = top;
  w.pitch = lengthMm / w.n;
  w.meanDiameter = diameterMm + w.pitch * kSpacedWirePerPitch;
  w.tapTurns = std::sqrt(Rl / Rp) * w.n;
  w.solved = true;
  return w;
}

double closeWoundInductance(const AirCoilWinding& w, double diameterMm, double lengthMm) {
  const double wire = w.pitch * 1e-3;
  return solenoidInductance(w.n, diameterMm * 1e-3 + wire, lengthMm * 1e-3, wire);
}

double coilSelfCapacitance(double meanDiameterMm, double lengthMm) {
  const double Dcm = meanDiameterMm / 10, lenCm = lengthMm / 10;
  return (0.1126 * lenCm + 0.08 * Dcm + 0.27 * Dcm * std::sqrt(Dcm / lenCm)) * 1e-12;
}

double coilSelfResonance(double L, double meanDiameterMm, double lengthMm) {
  const double f = 1 / (2 * kPi * std::sqrt(L * coilSelfCapacitance(meanDiameterMm, lengthMm)));
  return std::isfinite(f) && f > 0 ? f : 0;
}

namespace {

struct CoilEntries {
  double D = 0, len = 0;
  AirCoilWinding w;
};

// Asks the two dimensions until they give a winding. Dimensions for which
// no number of turns gives the inductance, or beyond what the arithmetic
// holds, are said on MessageLine and the dimensions asked again.
CoilEntries askCoil(Session& s, double L, double devRp, double Rl, std::string_view diamPrompt,
                    std::string_view lenPrompt, bool& messageUp) {
  for (;;) {
    CoilEntries e;
    readNonZero(s, e.D, 0, 1e12, diamPrompt);
    readNonZero(s, e.len, 0, 1e12, lenPrompt);
    e.w = windAirCoil(L, e.D, e.len, devRp, Rl);
    if (e.w.defined()) {
      if (messageUp) {
        clearMessage(s);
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
  if (L > 0 && !notComputable(L)) return true;
  showMessage(s, " Inductance Not Positive: No Coil!");
  return false;
}

// What the report adds to the coil's figures: the mean diameter the turns
// were solved for, the inductance the same turns give close-wound with the
// wire of the "(Close W.)" row (so that the user sees what that choice
// does), and the self-resonance estimate, with a remark when it comes below
// three times the working frequency, where the coil's own capacitance
// already raises its effective inductance at f0 by 1 / (1 - (f0/fr)^2).
void noteCoilExtras(RealisationNoteWriter& note, const AirCoilWinding& w, double D, double len,
                    double L, double f0) {
  note.addReportFigure("Mean diameter (wire pitch/1.8)", fixed(w.meanDiameter, 0, 2) + " mm");
  const double closeL = closeWoundInductance(w, D, len);
  if (closeL > 0 && !notComputable(closeL))
    note.addReportFigure("Inductance if close-wound (wire " + fixed(w.pitch, 0, 1) + " mm)",
                         fixed(closeL * 1e9, 0, 1) + " nH");
  const double fr = coilSelfResonance(L, w.meanDiameter, len);
  if (!(fr > 0)) return;
  note.addReportFigure("Self-resonance (estimate)", fixed(fr * 1e-6, 0, 1) + " MHz");
  if (fr < 3 * f0 && f0 > 0) {
    const double ratio = f0 / fr;
    std::string effect = "at or above its self-resonance the coil is no inductor";
    if (ratio < 1)
      effect = "its own capacitance raises its effective inductance at f0 by about " +
               fixed((1 / (1 - ratio * ratio) - 1) * 100, 0, 0) + " %";
    note.addRemark("The coil's self-resonance, about " + fixed(fr * 1e-6, 0, 1) +
                   " MHz, lies below 3 x f0: " + effect + "; a smaller coil resonates higher.");
  }
}

// The coil as the builder winds it: the turns as shown, the former and the
// spaced wire the coil was solved for (pitch / 1.8).
void noteWound(RealisationNoteWriter& note, const std::string& turnsShown, const AirCoilWinding& w,
               double D, double len) {
  const std::optional<double> n = parseNumber(turnsShown);
  if (!n || !(*n > 0) || !w.defined()) return;
  note.setCoil({*n, D * 1e-3, len * 1e-3, w.pitch * kSpacedWirePerPitch * 1e-3});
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
                    const std::string& value,
                    const std::string& unit) { note.show(s, screenLabel, noteLabel, value, unit); };
    line(" Inductance L=", "Inductance L", shown(L * 1000000000, 3, 1, undefined), " nH");
    line(" Inner Dia. D=", "Inner diameter D", fitted(e.D, 3, 1, 9), " mm");
    line(" Coil Len.  l=", "Coil length l", fitted(e.len, 3, 1, 9), " mm");
    const std::string turns = fitted(w.n, 4, 1, 9);
    line(" Turns Num. n=", "Turns n", turns, "");
    noteWound(note, turns, w, e.D, e.len);
    line(" Wire Diam. d=", "Wire diameter d",
         fitted(w.pitch / 2, 3, 1, 5) + "-" + fitted(w.pitch / 1.6, 3, 1, 5), "mm");
    line(" (Close W.) d=", "Wire diameter d (close wound)", fitted(w.pitch, 3, 1, 9), " mm");
    if (tapInsteadOfCc(st.networkKey))
      line(" Tap Turns  nt= ", "Tap turns nt", shown(w.tapTurns, 3, 1, undefined), "");
    noteCoilExtras(note, w, e.D, e.len, L, st.freq.hz);

    const double Qcoil = airQ(e.D, st.freq.hz);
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
         shown(lumpedBandwidthMHz(st.freq.hz, st.workingQ), 3, 1, undefined), " MHz");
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
    const std::string turns = fit(w.n, 4, 1, 12);
    at25(4, " n=", "Turns n", turns, "");
    noteWound(note, turns, w, e.D, e.len);
    at25(5, " d=", "Wire diameter d", fit(w.pitch / 2, 3, 1, 5) + "-" + fit(w.pitch / 1.6, 3, 1, 5),
         "mm");
    at25(6, " d=", "Wire diameter d (close wound)", fit(w.pitch, 3, 1, 9), " mm");
    noteCoilExtras(note, w, e.D, e.len, L, st.freq.hz);

    const double Qcoil = airQ(e.D, st.freq.hz);
    double QuCt = 0;
    readNonZero(s, QuCt, 0, 1e6, " Qu of Tuning Cap. (C2)  Qu = ");
    const CircuitFigures f = circuitFigures(Qcoil, QuCt, st.workingQ);
    selectPanel(s, Panel::RightBottom);
    s.textColor(1);
    at25(1, " Qu=", "Coil Qu", fit(Qcoil, 3, 1, 11), "");
    at25(2, " Qu=", "Tuning capacitor (C2) Qu", fit(QuCt, 3, 1, 11), "");
    at25(3, " Qu=", "Circuit Qu", fit(f.Qcirc, 3, 1, 11), "");
    at25(4, " Ef=", "Efficiency", fit(f.efficiency, 3, 1, 9), " %");
    at25(5, " BW=", "Bandwidth (lumped)", fit(lumpedBandwidthMHz(st.freq.hz, st.workingQ), 3, 1, 7),
         " MHz");
    at25(6, " Lo=", "Circuit loss", f.lossDefined ? fit(f.lossDb, 3, 2, 8) : std::string(), " dB");
    note.setQ(Qcoil, QuCt);
    if (!f.lossDefined || undefined) {
      showMessage(s, f.lossDefined ? kNotComputable : kLossUnbounded);
      messageUp = true;
    }

    if (askKey(s, "Change Coil Dimensions (y/N) = ") != 'y') return;
  }
}

}  // namespace zv
