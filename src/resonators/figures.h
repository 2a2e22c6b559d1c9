// Figures of merit shared by every resonator: the circuit Q of the element
// together with its tuning capacitor, the efficiency and the circuit loss
// that the network's working (loaded) Q leaves, and the lumped bandwidth.
#pragma once

#include <string>
#include <string_view>

#include "screen/console.h"
#include "state/design_state.h"

namespace zv {

struct CircuitFigures {
  double Qcirc = 0;          // 1 / (1/Qelement + 1/QuCt)
  double efficiency = 0;     // (1 - workingQ/Qcirc) x 100, %; negative when Qcirc < workingQ
  double lossDb = 0;         // 20 log10(1 / (1 - workingQ/Qcirc)); meaningful only when lossDefined
  bool lossDefined = false;  // false when Qcirc equals workingQ: all power is lost
};

// Qelement and QuCt are unloaded Qs (QuCt > 0, Qelement > 0).
CircuitFigures circuitFigures(double Qelement, double QuCt, double workingQ);

// The network's lumped bandwidth, frequency / workingQ, in MHz.
inline double lumpedBandwidthMHz(double frequencyHz, double workingQ) {
  return frequencyHz * 0.000001 / workingQ;
}

// Unloaded Q of an air conductor system whose governing dimension is `mm`
// millimetres at `frequencyHz`: 1.97 x mm x sqrt(f in MHz). Both the coil
// (inner diameter) and the helix (shield dimension) follow this law.
double airQ(double mm, double frequencyHz);

// The text of a computed value: fixed(value, width, decimals) when it is
// finite; an empty field, and `undefined` set, when it is not, so that the
// dialogue can say so once on MessageLine instead of showing garbage.
std::string shown(double value, int width, int decimals, bool& undefined);

// Clears the three right-hand result panels, leaving RightTop selected.
void clearRightPanels(Console& con);

// Message for values that the entries put beyond what can be computed.
inline constexpr std::string_view kNotComputable = " Some Values Not Computable!";
// Message when the circuit Qu equals the working Q.
inline constexpr std::string_view kLossUnbounded = " Circuit Qu = Working Q: Loss Infinite!";

// Keeps the design state's realisation note in step with what a resonator
// dialogue shows. Built when the dialogue begins, it remembers the note as it
// stood then; each pass of the dialogue starts again from there, so that
// changed dimensions replace the figures of the pass before instead of
// adding to them.
class RealisationNoteWriter {
 public:
  // Which element the dialogue realises: the network's only one, or network
  // W's first or second (whose figures are named by `prefix`, and whose Qs
  // go to the note's second pair).
  enum Slot { Only, First, Second };
  RealisationNoteWriter(DesignState& st, std::string kind, Slot slot = Only,
                        std::string prefix = {});
  // A new pass: Only and First start a fresh note; Second and a writer that
  // extends an earlier dialogue's note (extend()) go back to the note as it
  // stood when the dialogue began.
  void beginPass();
  // Keep what earlier dialogues noted (the line's own figures before its
  // coaxial or strip form).
  RealisationNoteWriter& extend();
  // One figure as the screen shows it; the value's leading blanks (from
  // the field width) are dropped.
  void add(const std::string& label, const std::string& value);
  // Writes screenLabel, value and unit at the cursor (with a line end unless
  // `lineEnd` is false) and notes the same value and unit under noteLabel.
  void show(Console& con, const std::string& screenLabel, const std::string& noteLabel,
            const std::string& value, const std::string& unit, bool lineEnd = true);
  // A figure the report gives beyond the screen's, and a remark under them
  // (both named by the prefix, like every figure).
  void addReportFigure(const std::string& label, const std::string& value);
  void addRemark(const std::string& text);
  // The unloaded Qs of the element and of its tuning capacitor.
  void setQ(double Qelement, double QuCt);
  // The coil as wound (an air-core coil's dialogue).
  void setCoil(const WoundCoil& coil);

 private:
  DesignState& st_;
  // The element's figures, begun by beginPass.
  RealisationRecord& note();

  std::optional<RealisationRecord> base_;
  std::string kind_, prefix_;
  Slot slot_;
  bool extend_ = false;
};

}  // namespace zv
