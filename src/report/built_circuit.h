// What one print-screen of a design reports, computed once and handed to
// every file it writes (the page, the JSON record, the netlist and the
// Touchstone file): the network's circuit as built with everything derived
// from it, and the amplifier's figures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/amplifier_band.h"
#include "report/band_match.h"
#include "report/best_q.h"
#include "report/charts.h"
#include "report/circuit.h"
#include "report/stress.h"
#include "report/tolerance.h"
#include "state/design_record.h"

namespace zv::report {

using NetworkRecord = zv::NetworkRecord;
using AmplifierRecord = zv::AmplifierRecord;
using RealisationRecord = zv::RealisationRecord;

// One capacitor or inductor of the parts as built at its nearest standard
// values (none for a value that has none).
struct StandardValue {
  std::string name;
  bool capacitor = false;
  double value = 0;  // the part to fit
  std::optional<double> e12, e24;
  bool replaced = false;  // built in place of a negative part
};

// The design's match across the band the command line gave.
struct BandMatch {
  double f1 = 0, f2 = 0;  // Hz
  bool f0Inside = true;   // f1 < f0 < f2
  BandWorst lossless;
  std::optional<BandWorst> lossy;  // with the realisation's losses, where known
  // The parts of the band where a measured load's file does not reach (or
  // its points are unusable) and the load's f0 model stands in.
  std::vector<std::pair<double, double>> modelled;
  bool measuredLoad = false;  // the band evaluation used a measured load
  std::optional<double> boundLoadDb, boundDeviceDb;
  std::optional<BestQ> best;
  std::string bestMissing;  // why there is no best Q, when there is none
};

// The network as it is built and everything the files report of it.
struct BuiltCircuit {
  // The record with f0 the working frequency as typed: the circuit is
  // evaluated at the frequency the user asked for (the parts computed with
  // the program's truncated 2 pi are as they are), and every file names it
  // as typed, its grid round.
  NetworkRecord rec;
  // The parts from the load to the device as built: a negative part
  // replaced (`replaced`), the stray inductances on their capacitors;
  // `lossy` with the realisation's losses as the built kinds take them,
  // `lossless` without.
  std::vector<Part> lossless, lossy;
  std::vector<bool> replaced;
  // The load and the device in the model of their entry's form; `load` is
  // the model with the measured load where there is one.
  Termination loadModel, load, device;
  Sweep sweep;                         // of the lossy parts between `load` and `device`
  double rlF0Lossless = 0;             // the design's own match, the lossless parts, dB
  std::vector<StressRow> stress;       // at 1 W, the lossy parts
  std::vector<HarmonicRow> harmonics;  // the lossy parts between the models
  std::vector<StandardValue> standard;
  double rlE24Db = 0;       // at f0, every part at its nearest E24 value, lossless
  double rlE24LossyDb = 0;  // the same with the realisation's losses (when lossy)
  // The builds: the lossy parts at their E24 values, a wound coil at its
  // shown turns, each within its tolerance.
  ToleranceSection tolerance;
  // Across the band the command line gave, when it gave one.
  std::optional<BandMatch> band;
};

// The parts as they are bought and wound, and how each varies: every
// capacitor at its nearest E24 value within `capacitorPercent`; an air-core
// coil at what its shown turns give, within what the turns +- 0.05 give;
// any other inductor at its E24 value within 2 %.
struct TolerancePlan {
  std::vector<Part> parts;
  std::vector<VariedPart> varied;
};
TolerancePlan tolerancePlan(const NetworkRecord& rec, const std::vector<Part>& parts,
                            const std::vector<bool>& replaced, double capacitorPercent);

BuiltCircuit buildCircuit(const NetworkRecord& rec);

// The amplifier's figures as the page and the record give them.
struct AmplifierFigures {
  AmplifierRecord rec;
  double deltaMag = 0;
  // MAG only where the device is unconditionally stable (K > 1 and
  // |Delta| < 1): elsewhere no pair of passive terminations gives it.
  bool unconditional = false;
  std::optional<double> magDb, msgDb;
  // The simultaneous conjugate match's GammaS, where K >= 1 gives one.
  std::optional<Complex> gammaMS;
  // The chart with its noise circles and Gamma_opt; the gain circles only
  // once GammaS and GammaL are designed.
  AmplifierChart chart;
  std::optional<double> nfAtGammaSDb;  // when matched and defined there
  // Across the device file's band; none when the S-parameters were typed.
  std::optional<AmplifierBand> band;
};

AmplifierFigures amplifierFigures(const AmplifierRecord& a);

struct ReportInput {
  std::optional<NetworkRecord> network;
  std::optional<AmplifierRecord> amplifier;
  std::string comment;  // typed at the print pause (code page 437), or empty
};

// The design of one print-screen, built.
struct BuiltReport {
  std::optional<BuiltCircuit> network;
  std::optional<AmplifierFigures> amplifier;
  std::string comment;
};

BuiltReport buildReport(const ReportInput& in);

// `parts` (the record's, or as built) with the realisation's losses: QuL on
// every inductor, QuCt on the tuning capacitor (Ct, or C1 where there is no
// Ct); on network W's L2 and C2, QuL2 and QuC2 where given.
std::vector<Part> lossyParts(const NetworkRecord& rec, std::vector<Part> parts);

// The value a capacitor presents at w together with its stray inductance,
// C / (1 - w^2 Ls C): the capacitance the design computed before correction.
double presentedCapacitance(double C, double strayH, double w);

}  // namespace zv::report
