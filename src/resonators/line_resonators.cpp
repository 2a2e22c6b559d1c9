#include "resonators/line_resonators.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "resonators/figures.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"
#include "state/network_table.h"

namespace zv {

LineCharacter characteriseLine(double Zc, double Er) {
  LineCharacter c;
  c.A = (Zc / 60) * std::sqrt((Er + 1) / 2) + ((Er - 1) / (Er + 1)) * (0.11 / Er + 0.23);
  c.B = 1184.38043 / (2 * Zc * std::sqrt(Er));
  if (!(c.B > 1)) return c;  // ln(B - 1) has no value: no strip this narrow
  double wh = 0.6366197724 * ((c.B - 1) - std::log(2 * c.B - 1) +
                              ((Er - 1) / (2 * Er)) * (std::log(c.B - 1) + 0.39 - 0.61 / Er));
  if (wh < 2) wh = 8 * std::exp(c.A) / (std::exp(2 * c.A) - 2);
  c.WH = wh;
  if (!(wh > 0) || !std::isfinite(wh)) return c;
  const double edge = 1 / std::sqrt(12 / wh + 1);
  c.Eeff = wh > 1 ? (Er + 1) / 2 + ((Er - 1) / 2) * edge
                  : (Er + 1) / 2 + ((Er - 1) / 2) * (edge + 0.04 * (1 - wh) * (1 - wh));
  c.velocityFactor = 1 / std::sqrt(c.Eeff);
  c.coaxDd = std::exp(std::sqrt(Er) * Zc / 60);
  c.coaxFactor = std::log(c.coaxDd) * 151 / (1 + c.coaxDd);
  c.defined = !notComputable(c.coaxFactor) && !notComputable(c.velocityFactor);
  return c;
}

namespace {

// |round(10 r) - k| in saturating 64-bit arithmetic; a ratio that is not a
// number counts as beyond every entry.
std::int64_t rawIndex(double r, int k) {
  const double d = std::fabs(std::round(10 * r) - k);
  if (!(d < 9.0e18)) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(d);
}

}  // namespace

TableIndex tableIndexQ(double r) {
  TableIndex t;
  t.raw = rawIndex(r, 1);
  std::int64_t i = t.raw;
  if (i < 1) t.tooSmall = true;
  if (i > 14) i = 14;
  t.index = static_cast<int>(i);
  return t;
}

TableIndex tableIndexH(double r) {
  TableIndex t;
  t.raw = rawIndex(r, 3);
  std::int64_t i = t.raw;
  if (i > 27) t.tooBig = true;
  if (i > 28) i = 28;
  if (i < 1) t.tooSmall = true;
  t.index = static_cast<int>(i);
  return t;
}

namespace {

template <std::size_t N>
LineBandwidth bandwidth(const std::array<double, N>& table, double r, double workingQ,
                        double frequency) {
  LineBandwidth b;
  b.r = r;
  b.idx = N == 15 ? tableIndexQ(r) : tableIndexH(r);
  b.F = table[static_cast<std::size_t>(b.idx.index)];
  b.bandwidthMHz = frequency * 0.000001 / (b.F * workingQ);
  b.percent = (1 / b.F) * 100;
  return b;
}

}  // namespace

LineCE lineCE(const std::array<double, 15>& table, const LineCEInput& in) {
  const auto& [Zc, vf, wavelength, frequency, workingQ] = in.line;
  const double netCE2 = in.netCE2, netCE1 = in.netCE1, Rp = in.Rp, Rl = in.Rl;
  LineCE c;
  c.ell = std::atan(1 / (netCE2 * Zc)) * kProgramOneOverTwoPi;
  const double Lfs = c.ell * wavelength * 1000;
  c.lengthMm = Lfs * vf;
  c.tooShort = c.ell < 0.05;
  c.bw = bandwidth(table, Zc / netCE1, workingQ, frequency);
  // The load taps the line where the standing voltage has fallen to
  // sqrt(Rl/Rp) of its value at the open end.
  const double s2 = Rl / Rp;
  c.tapDefined = s2 >= 0 && s2 < 1;
  if (c.tapDefined) {
    const double sr = std::sqrt(s2);
    const double psi = std::atan(sr / std::sqrt(1 - sr * sr));
    const double t = std::sin(kProgramTwoPi * c.ell) * psi / (kProgramTwoPi / wavelength);
    c.tapMm = t * 1000 * vf;
  }
  return c;
}

LineAB lineAB(const std::array<double, 29>& table, const LineABInput& in) {
  const auto& [Zc, vf, wavelength, frequency, workingQ] = in.line;
  const double devXp = in.devXp, X1 = in.X1, X2 = in.X2, X3 = in.X3;
  LineAB a;
  const double l1 = std::atan(X1 / Zc) * wavelength / kProgramTwoPi;
  const double l2 = std::atan(X2 / Zc) * wavelength / kProgramTwoPi;
  const double Lfs = (l1 + l2) * 1000;
  a.lm1Mm = l1 * vf * 1000;
  a.lm2Mm = l2 * vf * 1000;
  a.lengthMm = Lfs * vf;
  a.tooShort = Lfs / (wavelength * 1000) < 0.08 || workingQ > 50;
  a.zcXp = std::fabs(Zc / devXp);
  a.bw = bandwidth(table, Zc / X3, workingQ, frequency);
  return a;
}

LineW lineW(const std::array<double, 29>& table, const LineWInput& in) {
  const auto& [Zc, vf, wavelength, frequency, workingQ] = in.line;
  const double devXp = in.devXp, X1 = in.X1, X3 = in.X3;
  LineW w;
  w.l1Mm = std::atan(X1 / Zc) * wavelength / kProgramTwoPi * vf * 1000;
  w.l2Mm = std::atan(X3 / Zc) * wavelength / kProgramTwoPi * vf * 1000;
  w.zcXp = std::fabs(Zc / devXp);
  w.bw = bandwidth(table, Zc / X3, workingQ, frequency);
  return w;
}

LineD lineD(const std::array<double, 29>& table, const LineDInput& in) {
  const auto& [Zc, vf, wavelength, frequency, workingQ] = in.line;
  const double devXp = in.devXp, netDLine = in.netDLine, X3 = in.X3, X4 = in.X4;
  LineD d;
  const double Lfs = std::atan(netDLine / Zc) * wavelength / kProgramTwoPi * 1000;
  d.lengthMm = Lfs * vf;
  d.tooShort = Lfs / (wavelength * 1000) < 0.08 || workingQ > 50;
  d.zcXp = std::fabs((1 / std::fabs(devXp) + 1 / X3) * Zc);
  d.bw = bandwidth(table, Zc / X4, workingQ, frequency);
  return d;
}

void enterLine(Session& s) {
  DesignState& st = s.st;
  bool messageUp = false;
  for (;;) {
    double Zc = 0, Er = 0;
    readNonZero(s, Zc, 0, 10000, "Line Char. Imped. Zc (Ohm) = ");
    readValue(s, Er, 1, 100, "Relative Dielectric Constant (Er) = ");
    const LineCharacter c = characteriseLine(Zc, Er);
    if (!c.defined) {
      showMessage(s, c.B > 1 ? kNotComputable : " Zc x Sqrt(Er) Must Be Below 592.19 Ohm!");
      messageUp = true;
      continue;
    }
    if (messageUp) {
      clearMessage(s);
      messageUp = false;
    }
    RealisationNoteWriter note(st, "Line resonator");
    note.beginPass();
    const std::string zc = fixed(Zc, 3, 1), vf = fixed(c.velocityFactor, 4, 3),
                      er = fixed(Er, 3, 2);
    note.add("Line characteristic impedance Zc", zc + " Ohm");
    note.add("Relative dielectric constant Er", er);
    note.add("Phase velocity (velocity factor)", vf);
    st.Zc = Zc;
    st.Er = Er;
    st.stripWH = c.WH;
    st.stripWH0 = c.WH;
    st.velocityFactor = c.velocityFactor;
    st.coaxDd = c.coaxDd;
    st.coaxFactor = c.coaxFactor;
    clearRightPanels(s);
    s.writeLn(" Line Char. Imped. Zc = " + zc + " Ohm");
    s.writeLn(" Phase Vel.= " + vf + ",  Er = " + er);
    if (askKey(s, "Change Line Char. Imped. or Er (y/N) = ") != 'y') return;
  }
}

namespace {

// MessageLine for one line routine: the warnings side by side, then, when a
// value could not be computed, a note saying so.
void lineMessages(Session& s, bool tooShort, const TableIndex& idx, const char* big,
                  const char* small, bool undefined) {
  clearMessage(s);
  if (tooShort) s.write(" Line Too Short!");
  if (idx.tooBig && big) s.write(big);
  if (idx.tooSmall) s.write(small);
  if (undefined) s.write(kNotComputable);
}

// The rows common to every line routine: the bandwidth and its share.
std::string bandwidthRow(const LineBandwidth& b, bool& undefined) {
  return " Bandwidth BW(line) = " + shown(b.bandwidthMHz, 3, 1, undefined) + " MHz";
}
std::string percentRow(const LineBandwidth& b, bool& undefined) {
  return " BW(line) = " + shown(b.percent, 3, 1, undefined) + " % of BW(lumped)";
}
std::string ratiosRow(const DesignState& st) {
  return " W/H = " + fitted(st.stripWH0, 6, 2, 9) + "     D/d = " + fitted(st.coaxDd, 6, 2, 9);
}
std::vector<std::pair<std::string, std::string>> ratioFigures(const DesignState& st) {
  return {{"Strip line W/H", fixed(st.stripWH0, 6, 2)},
          {"Coaxial line D/d", fixed(st.coaxDd, 6, 2)}};
}
// The bandwidth figures as bandwidthRow and percentRow show them (a value
// that cannot be shown stays an empty field, as on screen).
void bandwidthFigures(std::vector<std::pair<std::string, std::string>>& noted,
                      const LineBandwidth& b) {
  bool ignored = false;
  noted.emplace_back("Bandwidth BW (line)", shown(b.bandwidthMHz, 3, 1, ignored) + " MHz");
  noted.emplace_back("BW (line) share of BW (lumped)", shown(b.percent, 3, 1, ignored) + " %");
}

// Writes the rows into RightTop from row 3, the last one in yellow (ended
// with a line end only when `endLast`), then back to white on PromptLine.
void writeLineRows(Session& s, const std::vector<std::string>& rows, bool endLast) {
  selectPanel(s, Panel::RightTop);
  s.gotoXY(1, 3);
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) s.writeLn(rows[i]);
  s.textColor(14);
  if (endLast)
    s.writeLn(rows.back());
  else
    s.write(rows.back());
  s.textColor(15);
  selectPanel(s, Panel::PromptLine);
}

// The line routine's figures in the realisation note, after the line's own
// (impedance, dielectric, velocity).
void noteLineFigures(Session& s, const std::vector<std::pair<std::string, std::string>>& figures) {
  RealisationNoteWriter note(s.st, "Line resonator");
  note.extend().beginPass();
  for (const auto& [label, value] : figures) note.add(label, value);
}

// The typed line at the design's working conditions.
LineInput lineInputOf(const DesignState& st) {
  return {st.Zc, st.velocityFactor, st.freq.wavelength, st.freq.hz, st.workingQ};
}

}  // namespace

void lineResonatorCE(Session& s) {
  const DesignState& st = s.st;
  const LineCE c = lineCE(st.tableQ, {lineInputOf(st), st.netCE2, st.netCE1, st.devRp, st.Rl});
  bool undefined = false;
  std::vector<std::string> rows;
  std::vector<std::pair<std::string, std::string>> noted = ratioFigures(st);
  const std::string ratio = shown(c.bw.r, 4, 1, undefined);
  rows.push_back(ratiosRow(st));
  rows.push_back(" Zc/Xc = " + ratio);
  noted.emplace_back("Zc/Xc", ratio);
  rows.push_back(bandwidthRow(c.bw, undefined));
  rows.push_back(percentRow(c.bw, undefined));
  bandwidthFigures(noted, c.bw);
  if (tapInsteadOfCc(st.networkKey)) {
    std::string tap = c.tapDefined ? shown(c.tapMm, 2, 1, undefined) : std::string();
    if (!c.tapDefined) undefined = true;
    rows.push_back(" Tap frm Cold End(instd Cc)=" + tap + "mm");
    noted.emplace_back("Tap from the cold end (instead of Cc)", tap + " mm");
  }
  const std::string length = shown(c.lengthMm, 4, 1, undefined);
  rows.push_back(" Line Lenght : Lm = " + length + " mm");
  noted.emplace_back("Line length Lm", length + " mm");
  lineMessages(s, c.tooShort, c.bw.idx, nullptr, " Zc/Xc Too Small!", undefined);
  writeLineRows(s, rows, false);
  noteLineFigures(s, noted);
}

void lineResonatorAB(Session& s) {
  const DesignState& st = s.st;
  const LineAB a = lineAB(st.tableH, {lineInputOf(st), st.devXp, st.netX1, st.netX2, st.netX3});
  bool undefined = false;
  std::vector<std::string> rows;
  std::vector<std::pair<std::string, std::string>> noted = ratioFigures(st);
  const std::string lm1 = shown(a.lm1Mm, 4, 1, undefined), lm2 = shown(a.lm2Mm, 4, 1, undefined);
  const std::string zcXp = shown(a.zcXp, 4, 1, undefined), zcXct = shown(a.bw.r, 4, 1, undefined);
  rows.push_back(ratiosRow(st));
  rows.push_back(" Lm1 = " + lm1 + " mm    Lm2 = " + lm2 + " mm");
  rows.push_back(" Zc/Xp = " + zcXp + "    Zc/Xct = " + zcXct);
  noted.emplace_back("Lm1", lm1 + " mm");
  noted.emplace_back("Lm2", lm2 + " mm");
  noted.emplace_back("Zc/Xp", zcXp);
  noted.emplace_back("Zc/Xct", zcXct);
  rows.push_back(bandwidthRow(a.bw, undefined));
  rows.push_back(percentRow(a.bw, undefined));
  bandwidthFigures(noted, a.bw);
  const std::string length = shown(a.lengthMm, 4, 1, undefined);
  rows.push_back(" Line Lenght : Lm = " + length + " mm");
  noted.emplace_back("Line length Lm", length + " mm");
  lineMessages(s, a.tooShort, a.bw.idx, " Zc/Xct Too Big!", " Zc/Xct Too Small!", undefined);
  writeLineRows(s, rows, false);
  noteLineFigures(s, noted);
}

void lineResonatorW(Session& s) {
  const DesignState& st = s.st;
  const LineW w = lineW(st.tableH, {lineInputOf(st), st.devXp, st.netX1, st.netX3});
  bool undefined = false;
  std::vector<std::string> rows;
  std::vector<std::pair<std::string, std::string>> noted = ratioFigures(st);
  const std::string zcXp = shown(w.zcXp, 4, 1, undefined), zcXct = shown(w.bw.r, 4, 1, undefined);
  rows.push_back(ratiosRow(st));
  rows.push_back(" Zc/Xp = " + zcXp + "    Zc/Xct = " + zcXct);
  noted.emplace_back("Zc/Xp", zcXp);
  noted.emplace_back("Zc/Xct", zcXct);
  rows.push_back(bandwidthRow(w.bw, undefined));
  rows.push_back(percentRow(w.bw, undefined));
  bandwidthFigures(noted, w.bw);
  const std::string l1 = shown(w.l1Mm, 4, 1, undefined), l2 = shown(w.l2Mm, 4, 1, undefined);
  rows.push_back(" L1 = " + l1 + " mm    L2 = " + l2 + " mm");
  noted.emplace_back("Line L1", l1 + " mm");
  noted.emplace_back("Line L2", l2 + " mm");
  lineMessages(s, false, w.bw.idx, " Zc/Xct Too Big!", " Zc/Xct Too Small!", undefined);
  writeLineRows(s, rows, true);
  noteLineFigures(s, noted);
}

void lineResonatorD(Session& s) {
  const DesignState& st = s.st;
  const LineD d = lineD(st.tableH, {lineInputOf(st), st.devXp, st.netDLine, st.netX3, st.netX4});
  bool undefined = false;
  std::vector<std::string> rows;
  std::vector<std::pair<std::string, std::string>> noted = ratioFigures(st);
  const std::string zcXp = shown(d.zcXp, 3, 1, undefined), zcXc2 = shown(d.bw.r, 3, 1, undefined);
  rows.push_back(ratiosRow(st));
  rows.push_back(" Zc/Xp = " + zcXp + ", Zc/Xc2 = " + zcXc2);
  noted.emplace_back("Zc/Xp", zcXp);
  noted.emplace_back("Zc/Xc2", zcXc2);
  rows.push_back(bandwidthRow(d.bw, undefined));
  rows.push_back(percentRow(d.bw, undefined));
  bandwidthFigures(noted, d.bw);
  const std::string length = shown(d.lengthMm, 4, 1, undefined);
  rows.push_back(" Line Lenght : Lm = " + length + " mm");
  noted.emplace_back("Line length Lm", length + " mm");
  lineMessages(s, d.tooShort, d.bw.idx, " Zc/Xc2 Too Big!", " Zc/Xc2 Too Small!", undefined);
  writeLineRows(s, rows, false);
  noteLineFigures(s, noted);
}

}  // namespace zv
