// The roads from a frequency, a load and a device to a matching network: for
// each network the one sequence of steps that designs it (the load set-up,
// the device compensation, the working Q, the network, the stray correction
// and the compensation capacitors). A road asks for the answers it needs
// through a RoadDialogue and reports each step's results to it: the screen
// dialogue asks on the prompt line and writes the result rows between the
// steps; a script of answers (designRoad) serves the tests and every caller
// that re-runs a road with other answers.
// SI units (ohm, rad/s, F, H) except where a name says otherwise.
#pragma once

#include <complex>
#include <string>
#include <string_view>

#include "networks/compensation_calc.h"
#include "networks/ladder.h"
#include "networks/network_a.h"
#include "networks/network_b.h"
#include "networks/network_c.h"
#include "networks/network_d.h"
#include "networks/network_e.h"
#include "networks/network_w.h"
#include "state/design_record.h"
#include "state/ladder_element.h"

namespace zv {

// A port impedance in both its forms: series Rs + jXs and parallel Rp || jXp.
struct Port {
  double Rs, Xs, Rp, Xp;
};

// The load as a network takes it after `setUpLoad`: with C4 across it, its
// parallel resistance alone. The set-up's marker reactances (Xs = 1e-06,
// Xp = 1000000, kept for the impedance line) stand for no reactance at all,
// and the network is computed with that limit: Xs = 0, Xp infinite.
Port loadAfterSetUp(const LoadSetUp& ls, double loadRp);
// No set-up: the load as it is, matched in its series form (Rl = Rs).
LoadSetUp loadWithoutSetUp(const Port& load);

// The device after the C3 question: compensated when it is inductive
// (Xp > 0) and C3 is wanted, otherwise as it is. With C3 the device stands
// as its parallel resistance: `port` carries the marker reactances the
// state and the impedance line show (Xs = -1e-12, Xp = -1e12), `matched`
// the limit they stand for (no reactance: Xs = -0, Xp = -infinity), which
// the networks are computed with.
struct RoadDevice {
  bool c3Used = false;
  double C3 = 0;  // F, nominal, valid when c3Used
  Port port;
  Port matched;
};
RoadDevice deviceStep(const Port& device, bool wantC3, double omega);

// A compensation capacitor (C3 or C4) across a port, at its stray-corrected
// value with the stray inductance typed for it in series.
LadderElement compensationCapacitor(double C, double LstrayNh, double omega);

// The least working Q of a network transforming between resistances Ra and
// Rb, sqrt(|Ra / Rb - 1|): the Q of the single L-section between them.
double minimumQ(double Ra, double Rb);

// Network C's tuning capacitance from the value typed in pF: a small offset
// keeps a typed 0 from leaving the node without a capacitor to work with.
double tuningCapacitance(double typedPf);

// Which network W variant exists, and with which values, at the first step
// (branch 1, after the load set-up) or the second (branch 2, after the device
// compensation). The second step falls back to the first variant when C3 has
// lifted the device's resistance to the load's parallel resistance or above.
// variant 0: neither can be built.
NetworkWInput networkWInput(int branch, const Port& load, double Rl, const Port& device);

// What a road starts from: the working frequency, the load and the device
// as the design holds them when the network is chosen, and the load's and
// the device's Q figures shown beside the network's (Qrl, Qd).
struct RoadPorts {
  double omega;
  Port load, device;
  double Qrl, Qd;
};
// The ports with their Q figures computed from them: |Xs / Rs| of each.
RoadPorts roadPorts(double omega, const Port& load, const Port& device);
// The same from a frequency in Hz (omega with the program's own 2 pi, as
// the entry computes it) and the load and device in series form.
RoadPorts roadPortsAt(double hz, std::complex<double> zLoad, std::complex<double> zDevice);

// A road as far as it has gone: the answers given, each step's results and
// the ladder from the load to the device with every capacitor
// stray-corrected. Only the figures of `network` are filled in.
struct Road {
  char network = 0;  // 'a' .. 'e', 'w'
  RoadPorts ports{};
  // Network W: the variant step now running (1: device resistance the
  // larger, after the load set-up; 2: after the device compensation).
  int branch = 0;
  LoadSetUp load{};    // after the set-up (A, C, W's first step) or as given
  Port loadMatched{};  // the load as the network takes it (loadAfterSetUp)
  RoadDevice device{};
  bool c3Offered = false;  // the device is inductive: C3 was asked for
  // The least working Q (the bound a working Q must exceed), the device's
  // Q as the working-Q dialogue shows it, and the load's Q after the set-up
  // (0 with C4, which leaves no reactance).
  double Qm = 0, qd = 0, Qrl = 0;
  double workingQ = 0;  // as typed (C's design Q), or as the network gives it (C plain, W)
  double CtPf = 0;      // network C: the tuning capacitance as typed
  double LstrayNh = 0, LstrayC3Nh = 0, LstrayC4Nh = 0;  // as typed
  NetworkAResult a{};
  NetworkBResult b{};
  NetworkCResult c{};
  NetworkDResult d{};
  NetworkEResult e{};
  NetworkWResult w{};
  NetworkLadder ladder;
  // Element values exist and are all realisable (C: computed with Ct,
  // Cc > 0; E: possible; W: a variant found). False also when the road
  // stopped: `impossible` then says why, or an answer was refused.
  bool built = false;
  std::string impossible;
};

// The ladder a road built, with C4 and C3 where it used them.
std::vector<LadderElement> roadLadder(const Road& r);

// The moments a road reports, in the order they can come in a pass.
enum class RoadStep {
  PassBegins,         // a pass of the road begins (W: a variant step)
  LoadSetUp,          // r.load: C4 or not, the load as the network takes it
  DeviceStepBegins,   // the device compensation begins (r.Qm, r.qd)
  C3Decided,          // r.c3Offered, r.device: C3 used or not
  C3Stray,            // r.LstrayC3Nh, r.ladder.c3
  DeviceCompensated,  // r.Qm, r.qd against the compensated device
  NetworkBegins,      // the network's own checks follow (C, D)
  WorkingQChosen,     // r.workingQ, above r.Qm
  Figures,            // network C: r.c's Q figures, before the design Q
  NoSolution,         // no element values exist (C: no solution; W: no variant)
  Designed,           // the network's values, before the stray question
  StrayApplied,       // r.LstrayNh, the ladder stray-corrected
  C4Shown,            // C4 used or not, before its stray question
  C4Stray,            // r.LstrayC4Nh, r.ladder.c4
  PassDone,           // the pass's results stand (the design record)
};

// A question a road asks again after an answer it cannot use.
enum class RoadAsk { WorkingQ, TuningCt };

// What a road asks along the way, and where it reports. The answers are
// taken as given except where a road says it refuses them.
class RoadDialogue {
 public:
  virtual ~RoadDialogue() = default;
  // C3 across the inductive device r.device.port?
  virtual bool wantC3(const Road& r) = 0;
  // The working Q (A, B, D, E), with the proposal to show; the road refuses
  // one at or below r.Qm.
  virtual double workingQ(const Road& r, double proposal) = 0;
  // Network C: the tuning capacitance in pF; Cd is the device's own
  // parallel capacitance. `again` after a value the road refused (one that
  // cancels Cd exactly).
  virtual double tuningCtPf(const Road& r, double Cd, bool again) = 0;
  // Network C's design Q, above r.c.minDesignQ as proposed.
  virtual double designQ(const Road& r) = 0;
  // The stray inductance (nH) of the network's capacitors, of C3, of C4.
  enum class Stray { Network, C3, C4 };
  virtual double strayNh(const Road& r, Stray which) = 0;
  // After a refused answer: true to ask again, false to end the road there.
  virtual bool askAgain(const Road& r, RoadAsk what) = 0;
  // Another pass with other answers (A to E)?
  virtual bool anotherPass(const Road& r) = 0;
  // Network W: where its two sections meet (NetworkWInput::split); the
  // screen never asks and the sections meet at the geometric mean.
  virtual double wSplit(const Road&) { return 0; }
  // A step's results.
  virtual void report(RoadStep, const Road&) {}
  // The network cannot be built for these ports: the road ends here.
  virtual void impossible(const Road&, std::string_view /*message*/) {}
};

// Runs network `network`'s road ('a' .. 'e', 'w') from the ports with the
// dialogue's answers and returns the road as it ended.
Road runRoad(char network, const RoadPorts& ports, RoadDialogue& dialogue);

// Answers given beforehand, for a road run without a user.
struct RoadAnswers {
  bool wantC3 = false;
  double workingQ = 0;  // A, B, D, E; network C: the design Q on its design-Q path
  double CtPf = 0;      // network C: the tuning capacitance as typed, pF
  double LstrayNh = 0;  // of the network's capacitors
  double LstrayC3Nh = 0;
  double LstrayC4Nh = 0;
  double wSplit = 0;  // network W: where its sections meet (0: the geometric mean)
};

// The dialogue of a script: answers each question from `answers`, asks
// nothing again and makes one pass.
class ScriptedRoad : public RoadDialogue {
 public:
  explicit ScriptedRoad(const RoadAnswers& answers) : a_(answers) {}
  bool wantC3(const Road&) override { return a_.wantC3; }
  double workingQ(const Road&, double) override { return a_.workingQ; }
  double tuningCtPf(const Road&, double, bool) override { return a_.CtPf; }
  double designQ(const Road&) override { return a_.workingQ; }
  double strayNh(const Road&, Stray which) override;
  bool askAgain(const Road&, RoadAsk) override { return false; }
  bool anotherPass(const Road&) override { return false; }
  double wSplit(const Road&) override { return a_.wSplit; }

 private:
  RoadAnswers a_;
};

// What the road started from and the answers it ended with, for the
// report to run it again (RoadRecord).
RoadRecord roadRecord(const Road& r);
// The ports and the answers of a recorded road.
RoadPorts portsOf(const RoadRecord& a);
RoadAnswers answersOf(const RoadRecord& a);

// The road's ladder as the design record names its parts, load to device:
// C4 first and C3 last where the network carries them and they were used.
// Empty where the road left no ladder of the network's elements.
std::vector<RecordPart> roadParts(const Road& r);

// The road of `network` from the ports with the answers given: one pass.
// A working Q at or below the least one ends the road unbuilt, with r.Qm
// (and for C r.c.minDesignQ) telling the least.
Road designRoad(char network, const RoadPorts& ports, const RoadAnswers& answers);

}  // namespace zv
