// The design report a print-screen writes beside the screen: the design
// record, the frequency sweep, the Smith chart and the standard part values
// of the network on screen (or the amplifier designer's figures), as one
// self-contained HTML page, and the network as a circuit netlist.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "amplifier/noise.h"
#include "report/circuit.h"

namespace zv::report {

// The realisation of the network's element, where one was computed: its
// figures as label and text (dimensions, Qu, efficiency, loss), and the
// unloaded Qs of the inductor and of the tuning capacitor (0: not known).
struct RealisationRecord {
  std::string kind;  // "Air-core coil", "Helical resonator" ...
  std::vector<std::pair<std::string, std::string>> figures;
  double QuL = 0, QuCt = 0;
  // Network W's second coil (L2) and its capacitor C2, where they were
  // realised apart from the first (0: as L1 and C1).
  double QuL2 = 0, QuC2 = 0;
  // Figures beyond the screen's (a coil's mean diameter, close-wound
  // inductance, self-resonance) and remarks under the table.
  std::vector<std::pair<std::string, std::string>> reportFigures;
  std::vector<std::string> remarks;
};

// A network as designed, with everything the report needs.
struct NetworkRecord {
  char network = 0;  // 'a' .. 'e', 'w'
  int variant = 0;   // network W: 1 or 2
  double f0 = 0;     // Hz
  std::string loadName, devName;
  Complex loadEntered, devEntered;  // series form, as entered
  Complex loadUsed, devUsed;        // as the network matched them (after C4 / C3)
  bool c4Used = false, c3Used = false;
  // Load to device; C4 first and C3 last when used; every capacitor at its
  // stray-corrected value with its stray inductance.
  std::vector<Part> parts;
  double workingQ = 0, Qm = 0;
  std::optional<RealisationRecord> realisation;
  // The load as measured (frequency, reflection on 50 ohm) when it came
  // from a file, and the file's name.
  std::vector<std::pair<double, Complex>> loadMeasured;
  std::string loadFile;
};

// The parts with the realisation's losses: QuL on every inductor, QuCt on
// the tuning capacitor (Ct, or C1 where there is no Ct); on network W's L2
// and C2, QuL2 and QuC2 where given.
std::vector<Part> lossyParts(const NetworkRecord& rec);

// The amplifier designer's figures (working S-parameters, linear).
struct AmplifierRecord {
  double f0 = 0;
  Complex s11, s12, s21, s22;
  double K = 0;
  Complex gammaS, gammaL;
  bool matched = false;                   // GammaS and GammaL have been designed
  std::optional<Complex> devChosen;       // the device impedance the designer handed on
  std::optional<double> requestedGainDb;  // the gain typed for the gain design
  // The device's noise parameters at f0 (50 ohm), or why there are none.
  std::optional<NoiseParams> noise;
  std::string noiseMissing;
};

struct ReportInput {
  std::optional<NetworkRecord> network;
  std::optional<AmplifierRecord> amplifier;
};

// Value with an SI prefix and four significant digits ("47.75 nH").
std::string engineering(double value, const std::string& unit);

// The value a capacitor presents at w together with its stray inductance,
// C / (1 - w^2 Ls C): the capacitance the design computed before correction.
double presentedCapacitance(double C, double strayH, double w);

// The return loss at f0 with every capacitor and inductor at its nearest
// E24 value (stray inductances as typed).
double returnLossWithE24(const NetworkRecord& rec);

// The whole HTML page. `screenPre` is the screen as a <pre> element.
std::string reportHtml(const ReportInput& in, const std::string& title,
                       const std::string& screenPre);

// A netlist of the network for a circuit simulator in batch mode: the source
// carries the device impedance, the load its impedance at f0 (each modelled
// as R with a series L or C), an AC sweep from 0.7 f0 to 1.3 f0, and the
// return loss at the device port measured at f0 (rl_f0) and printed.
std::string networkNetlist(const NetworkRecord& rec, const std::string& title);

}  // namespace zv::report
