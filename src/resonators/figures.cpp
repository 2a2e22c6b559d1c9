#include "resonators/figures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "screen/figure_text.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"

namespace zv {

CircuitFigures circuitFigures(double Qelement, double QuCt, double workingQ) {
  CircuitFigures f;
  f.Qcirc = 1.0 / (1.0 / QuCt + 1.0 / Qelement);
  const double kept = 1.0 - workingQ / f.Qcirc;  // fraction of the power reaching the load
  f.efficiency = kept * 100.0;
  // 10 log10((1/kept)^2) written without the square, so that a kept fraction
  // near zero cannot overflow on the way to a finite loss.
  f.lossDefined = kept != 0.0;
  f.lossDb = f.lossDefined ? -20.0 * std::log10(std::fabs(kept)) : 0.0;
  return f;
}

double airQ(double mm, double frequencyHz) { return 1.97 * mm * std::sqrt(frequencyHz * 0.000001); }

std::string shown(double value, int width, int decimals, bool& undefined) {
  // Nine characters are what the narrowest realisation row leaves.
  if (!notComputable(value)) return figureText(value, width, decimals, std::max(width, 9));
  undefined = true;
  return {};
}

void clearRightPanels(Console& con) {
  selectPanel(con, Panel::RightBottom);
  con.clrScr();
  selectPanel(con, Panel::RightMiddle);
  con.clrScr();
  selectPanel(con, Panel::RightTop);
  con.clrScr();
}

RealisationNoteWriter::RealisationNoteWriter(DesignState& st, std::string kind, Slot slot,
                                             std::string prefix)
    : st_(st),
      base_(st.realisation),
      kind_(std::move(kind)),
      prefix_(std::move(prefix)),
      slot_(slot) {}

RealisationNoteWriter& RealisationNoteWriter::extend() {
  extend_ = true;
  return *this;
}

void RealisationNoteWriter::beginPass() {
  if ((slot_ == Second || extend_) && base_)
    st_.realisation = base_;
  else
    st_.realisation.emplace();
  RealisationRecord& n = note();
  // A line's form names the whole realisation; a second coil keeps the
  // first's name.
  if (extend_ || n.kind.empty()) n.kind = kind_;
  if (slot_ == Second) {
    n.QuL2 = 0;
    n.QuC2 = 0;
    n.coil2.reset();
  }
}

RealisationRecord& RealisationNoteWriter::note() {
  if (!st_.realisation) st_.realisation.emplace();
  return *st_.realisation;
}

void RealisationNoteWriter::add(const std::string& label, const std::string& value) {
  const std::size_t from = value.find_first_not_of(' ');
  note().figures.emplace_back(prefix_ + label,
                              from == std::string::npos ? std::string() : value.substr(from));
}

void RealisationNoteWriter::show(Console& con, const std::string& screenLabel,
                                 const std::string& noteLabel, const std::string& value,
                                 const std::string& unit, bool lineEnd) {
  if (lineEnd)
    con.writeLn(screenLabel + value + unit);
  else
    con.write(screenLabel + value + unit);
  add(noteLabel, value + unit);
}

void RealisationNoteWriter::addReportFigure(const std::string& label, const std::string& value) {
  note().reportFigures.emplace_back(prefix_ + label, value);
}

void RealisationNoteWriter::addRemark(const std::string& text) {
  note().remarks.push_back(prefix_ + text);
}

void RealisationNoteWriter::setQ(double Qelement, double QuCt) {
  if (slot_ == Second) {
    note().QuL2 = Qelement;
    note().QuC2 = QuCt;
  } else {
    note().QuL = Qelement;
    note().QuCt = QuCt;
  }
}

void RealisationNoteWriter::setCoil(const WoundCoil& coil) {
  (slot_ == Second ? note().coil2 : note().coil) = coil;
}

}  // namespace zv
