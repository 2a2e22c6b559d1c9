#include "resonators/coax_strip.h"

#include <cmath>
#include <string>

#include "resonators/figures.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"

namespace zv {

namespace {}

double coaxLineQ(double k, double outerMm, double coaxFactor, double frequencyHz) {
  return k * outerMm * coaxFactor * std::sqrt(0.000001 * frequencyHz);
}

double airStripQ(double widthMm, double heightMm, double frequencyHz) {
  const double inner = widthMm / kProgramPi;
  const double outer = 2 * heightMm + inner;
  const double x = outer / inner;
  const double Fs = std::log(x) * 151 / (x + 1);
  return outer * 0.1 * Fs * std::sqrt(0.000001 * frequencyHz);
}

double thickStripWH(double wh, double heightMm, double widthMm, double thicknessMm) {
  const double t = thicknessMm, H = heightMm;
  // The edges of a strip of finite thickness widen it electrically; a narrow
  // strip (W/H up to 1/(2 pi)) widens by its own width, a wide one by its height.
  if (wh > kProgramOneOverTwoPi) return (t / (kProgramPi * H)) * (std::log(2 * H / t) + 1) + wh;
  return (t / (kProgramPi * H)) * (std::log(kProgramFourPi * widthMm / t) + 1) + wh;
}

void coaxResonator(Session& s, double coaxDd, double coaxFactor) {
  const DesignState& st = s.st;
  RealisationNoteWriter note(s.st, "Coaxial line resonator");
  note.extend();
  bool messageUp = false;
  for (;;) {
    double Do = 0, di = 0;
    readValue(s, Do, 0, 1e6, "Coax Line Outer Diam./Dim.(mm) (0 if calc.needed)=");
    if (Do == 0) {
      readNonZero(s, di, 0, 1e6, "Coax Line Inner Diam. (mm) = ");
      Do = di * coaxDd;
    } else {
      di = Do / coaxDd;
    }
    if (messageUp) {
      clearMessage(s);
      messageUp = false;
    }
    bool undefined = false, lossUnbounded = false;
    note.beginPass();
    selectPanel(s, Panel::RightBottom);
    s.clrScr();
    selectPanel(s, Panel::RightMiddle);
    s.clrScr();
    s.writeLn("     Round Coaxial Resonator:");
    const std::string outer = shown(Do, 4, 1, undefined), inner = shown(di, 4, 1, undefined);
    s.writeLn(" Out D = " + outer + " mm, In d = " + inner + " mm");
    note.add("Round: outer diameter D", outer + " mm");
    note.add("Round: inner diameter d", inner + " mm");
    const bool air = st.Er == 1;
    double QuCt = 0;
    auto figures = [&](double Qline, const std::string& shape) {
      const CircuitFigures f = circuitFigures(Qline, QuCt, st.workingQ);
      auto line = [&](const std::string& screenLabel, const std::string& noteLabel,
                      const std::string& value, const std::string& unit, bool end = true) {
        note.show(s, screenLabel, shape + noteLabel, value, unit, end);
      };
      line(" Coax Line Qu = ", "coaxial line Qu", shown(Qline, 4, 1, undefined), "");
      line(" Tun. Cap. Qu = ", "tuning capacitor Qu", fitted(QuCt, 4, 1, 10), "");
      line(" Circ Qu = ", "circuit Qu", shown(f.Qcirc, 4, 1, undefined), "");
      line(" Efficiency = ", "efficiency", shown(f.efficiency, 4, 1, undefined), " %");
      line(" Circ. Loss = ", "circuit loss", f.lossDefined ? shown(f.lossDb, 4, 2, undefined) : "",
           " dB", false);
      if (!f.lossDefined) lossUnbounded = true;
    };
    if (air) {
      const double Qline = coaxLineQ(kRoundCoax, Do, coaxFactor, st.freq.hz);
      readNonZero(s, QuCt, 0, 1e12, "Qu of Tuning Cap. (Ct)  Qu = ");
      selectPanel(s, Panel::RightMiddle);
      s.gotoXY(1, 3);
      figures(Qline, "Round: ");
      // The sweep takes the round line, the lower of the two Qs.
      note.setQ(Qline, QuCt);
    }
    selectPanel(s, Panel::RightBottom);
    s.clrScr();
    s.writeLn("     Square Coaxial Resonator:");
    const std::string squareInner = shown(1.08 * di, 4, 1, undefined);
    s.writeLn(" Out Dim. = " + outer + " mm, In d = " + squareInner + " mm");
    note.add("Square: outer side", outer + " mm");
    note.add("Square: inner diameter d", squareInner + " mm");
    if (air) figures(coaxLineQ(kSquareCoax, Do, coaxFactor, st.freq.hz), "Square: ");
    if (lossUnbounded || undefined) {
      showMessage(s, undefined ? kNotComputable : kLossUnbounded);
      messageUp = true;
    }
    if (askKey(s, "Change Line Dimensions (y/N) = ") != 'y') return;
  }
}

void stripResonator(Session& s, double stripWH) {
  const DesignState& st = s.st;
  RealisationNoteWriter note(s.st, "Strip line resonator");
  note.extend();
  bool messageUp = false;
  for (;;) {
    double H = 0, W = 0, t = 0;
    readValue(s, H, 0, 1e6, "Strip Line Height (mm) (0 if calc.needed) = ");
    if (H == 0) {
      readNonZero(s, W, 0, 1e6, " Strip Line Width (mm) = ");
      H = W / stripWH;
    } else {
      W = H * stripWH;
    }
    if (messageUp) {
      clearMessage(s);
      messageUp = false;
    }
    bool undefined = false, lossUnbounded = false;
    // Each row as the screen shows it, and the same value in the note.
    auto line = [&](const std::string& screenLabel, const std::string& noteLabel,
                    const std::string& value,
                    const std::string& unit) { note.show(s, screenLabel, noteLabel, value, unit); };
    auto clearBoth = [&] {
      selectPanel(s, Panel::RightBottom);
      s.clrScr();
      selectPanel(s, Panel::RightMiddle);
      s.clrScr();
    };
    if (st.Er == 1) {
      const double Qline = airStripQ(W, H, st.freq.hz);
      readValue(s, t, 0, 1e6, "Strip Thickness (mm) = ");
      if (t == 0) t = kOneOunceCopperMm;
      clearBoth();
      note.beginPass();
      // The zero-thickness width: the entered thickness is shown beside it.
      line(" Line Width = ", "Line width", shown(W, 3, 1, undefined), " mm");
      line(" Line Height = ", "Line height", shown(H, 3, 1, undefined), " mm");
      line(" Strip Thickness = ", "Strip thickness", fitted(t, 4, 3, 10), " mm");
      double QuCt = 0;
      readNonZero(s, QuCt, 0, 1e6, "Qu of Tuning Cap. (Ct)  Qu = ");
      const CircuitFigures f = circuitFigures(Qline, QuCt, st.workingQ);
      selectPanel(s, Panel::RightBottom);
      s.clrScr();
      line(" Strip Line Qu = ", "Strip line Qu", shown(Qline, 4, 1, undefined), "");
      line(" Tun.Cap. Qu = ", "Tuning capacitor Qu", fitted(QuCt, 4, 1, 10), "");
      line(" Circuit Qu = ", "Circuit Qu", shown(f.Qcirc, 4, 1, undefined), "");
      line(" Efficiency = ", "Efficiency", shown(f.efficiency, 8, 1, undefined), " %");
      line(" Circ. Loss = ", "Circuit loss", f.lossDefined ? shown(f.lossDb, 8, 2, undefined) : "",
           " dB");
      note.setQ(Qline, QuCt);
      lossUnbounded = !f.lossDefined;
    } else {
      readValue(s, t, 0, 1e6, "Strip Thickness (mm) (0 if One Ounce Cu-clad used)=");
      if (t == 0) t = kOneOunceCopperMm;
      const double whThick = thickStripWH(stripWH, H, W, t);
      clearBoth();
      note.beginPass();
      line(" Line Width = ", "Line width", shown(whThick * H, 3, 1, undefined), " mm");
      line(" Line Height = ", "Line height", shown(H, 3, 1, undefined), " mm");
      line(" Strip Thickness = ", "Strip thickness", fitted(t, 5, 4, 10), " mm");
    }
    if (lossUnbounded || undefined) {
      showMessage(s, undefined ? kNotComputable : kLossUnbounded);
      messageUp = true;
    }
    if (askKey(s, "Change Line Dimensions (y/N) = ") != 'y') return;
  }
}

}  // namespace zv
