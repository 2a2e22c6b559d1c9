// The design on screen, as the dialogues showed it: each step that shows a
// result writes it here at that moment, and a step that changes the design on
// screen replaces or clears what no longer holds. The report and the netlist
// read only this record (with the realisation note beside it in the state),
// never answer keys, markers or the screen's cells.
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "state/ladder_element.h"

namespace zv {

// The noise parameters of a two-port on a 50 ohm reference.
struct NoiseParams {
  double nfminDb = 0;             // minimum noise figure, dB
  std::complex<double> gammaOpt;  // source reflection giving it, 50 ohm
  double rnOhm = 0;               // equivalent noise resistance, ohm
};

// One part of a network: its ladder element (kind, value at the part to fit,
// stray inductance), the name the result blocks give it (L, Ct, C4 ...) and
// its unloaded Q (0: lossless).
struct RecordPart {
  std::string name;
  LadderElement e;
  double Qu = 0;
};

// A coil as it is wound: the turns as the screen shows them, on a former of
// inner diameter `innerDiameter` over `length`, with wire of `wire` (metres),
// so that the report can find the inductance the shown turns give.
struct WoundCoil {
  double turns = 0;
  double innerDiameter = 0, length = 0, wire = 0;
};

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
  // The air-core coils as wound (L or L1, and network W's L2).
  std::optional<WoundCoil> coil, coil2;
};

// What a network's road started from and the answers it was given, so that
// the report can run it again with another working Q: the ports (omega,
// each side's series and parallel form, the Q figures shown beside them)
// and the answers besides the working Q.
struct RoadRecord {
  double omega = 0;  // 0: not recorded
  double loadRs = 0, loadXs = 0, loadRp = 0, loadXp = 0;
  double devRs = 0, devXs = 0, devRp = 0, devXp = 0;
  double Qrl = 0, Qd = 0;
  bool wantC3 = false;
  double CtPf = 0;           // network C's tuning capacitance as typed
  bool designQPath = false;  // network C took the design-Q path
  double LstrayNh = 0, LstrayC3Nh = 0, LstrayC4Nh = 0;
  double workingQ = 0;  // as answered (C: the design Q on its design-Q path)
};

// A network as designed, with everything the report needs.
struct NetworkRecord {
  char network = 0;   // 'a' .. 'e', 'w'
  int variant = 0;    // network W: 1 or 2
  double f0 = 0;      // Hz
  double fTyped = 0;  // Hz, the working frequency as typed (f0 is omega / 2 pi)
  std::string loadName, devName;
  std::complex<double> loadEntered, devEntered;  // series form, as entered
  std::complex<double> loadUsed, devUsed;        // as the network matched them (after C4 / C3)
  bool c4Used = false, c3Used = false;
  // The entry's form: R and X typed in parallel (modelled as R across a
  // capacitor or inductor), otherwise in series (a series form, a
  // reflection or S-parameters: modelled as R with a series reactance).
  bool loadParallel = false, devParallel = false;
  // Load to device; C4 first and C3 last when used; every capacitor at its
  // stray-corrected value with its stray inductance.
  std::vector<RecordPart> parts;
  double workingQ = 0, Qm = 0;
  // The power (W into the load) the report scales the part stress to.
  double reportPowerW = 100;
  // The tolerance of the capacitors the report's builds are drawn with, %.
  double tolerancePercent = 5;
  // The band (Hz) the report matches across, from the command line (0:
  // none).
  double bandLoHz = 0, bandHiHz = 0;
  std::optional<RealisationRecord> realisation;
  // The load as measured (frequency, reflection on 50 ohm) when it came
  // from a file, and the file's name.
  std::vector<std::pair<double, std::complex<double>>> loadMeasured;
  std::string loadFile;
  RoadRecord road;
};

// One of the amplifier's L-match sections as the designer showed it: a
// series capacitor on the R0 side and a shunt inductor across the transistor
// port, whose parallel resistance Rp and susceptance Bp (S) it matches to R0;
// or why there is none.
struct LMatchSection {
  bool exists = false;
  std::string fault;
  double cSer = 0, lSh = 0;  // F, H
  double rp = 0, bp = 0;     // ohm, S
};
struct LMatchRecord {
  double r0 = 0;  // ohm
  double f0 = 0;  // Hz
  LMatchSection input, output;
};

// One frequency point of the device's file, referred to 50 ohm as the
// working frequency's values are, with the noise parameters where the
// file's noise data reaches it.
struct DevicePoint {
  double f = 0;  // Hz
  std::complex<double> s11, s12, s21, s22;
  std::optional<NoiseParams> noise;
};

// The amplifier designer's figures (working S-parameters, linear).
struct AmplifierRecord {
  double f0 = 0;
  std::complex<double> s11, s12, s21, s22;
  double K = 0;
  std::complex<double> gammaS, gammaL;
  bool matched = false;                           // GammaS and GammaL have been designed
  std::optional<std::complex<double>> devChosen;  // the device impedance handed on
  std::optional<double> requestedGainDb;          // the gain typed for the gain design
  // The device's noise parameters at f0 (50 ohm), or why there are none.
  std::optional<NoiseParams> noise;
  std::string noiseMissing;
  // The L-match sections, once they have been shown for these figures.
  std::optional<LMatchRecord> lMatch;
  // Every point of the device's file as the design works the device (with
  // the resistor across its output when one was applied); empty when the
  // S-parameters were typed.
  std::vector<DevicePoint> band;
};

struct DesignRecord {
  std::optional<NetworkRecord> network;
  std::optional<AmplifierRecord> amplifier;
  // The device's file as it was read (every point on 50 ohm; empty when the
  // S-parameters were typed) and the resistor across its output that the
  // stability step applied (0: none). The amplifier's record takes its band
  // from these.
  std::vector<DevicePoint> deviceFile;
  double deviceShuntOhm = 0;
};

}  // namespace zv
