// The one record of the design in progress, and the copy of its device and
// load fields taken when the user accepts a device.
#pragma once

#include <array>
#include <complex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "state/design_record.h"
#include "state/ladder_element.h"
#include "state/two_port_values.h"

namespace zv {

// One frequency of a load measured with a network analyser: its reflection
// referred to 50 ohm.
struct MeasuredLoadPoint {
  double frequency = 0;  // Hz
  std::complex<double> gamma;
};

// The working frequency in the three forms the formulas use, always set
// together: in Hz, as omega with the program's own 2 pi, and as the
// free-space wavelength with its own speed of light.
struct WorkingFrequency {
  double hz = 0;
  double omega = 0;       // rad/s
  double wavelength = 0;  // m
};
WorkingFrequency workingFrequency(double hz);

// A side as typed: the series form of the typed values without the
// entry's stand-ins for typed zeros (`typed`), beside the series form the
// entry made of them and the design computes with (`entered`).
struct TypedPort {
  std::complex<double> entered, typed;
};

// The side the fields z describe, as the files state it: as typed while z
// is still what the entry made of `t`; otherwise z, a reactance no larger
// than the stand-in for a typed zero (or a compensation's marker of none)
// taken as none.
std::complex<double> asTyped(const std::optional<TypedPort>& t, std::complex<double> z);

struct DesignState {
  // Working conditions.
  WorkingFrequency freq;

  // Device (source side), ohm.
  std::string devName;
  double devRs = 0, devXs = 0;
  double devRp = 0, devXp = 0;
  double Qd = 0;
  bool devParallelEntry = false;  // typed as R and X in parallel
  // The power the design report gives the part stress at: the command
  // line's, else the tube stage's output power where it ran, else 100 W.
  double powerOptionW = 0, tubePoutW = 0;
  double toleranceOptionPercent = 0;  // --tolerance, 0: the default
  // The band (Hz) the command line asks a network's report to match
  // across (0: none).
  double bandOptionLoHz = 0, bandOptionHiHz = 0;

  // Load, ohm.
  std::string loadName;
  double loadRs = 0, loadXs = 0;
  double loadRp = 0, loadXp = 0;
  bool loadParallelEntry = false;  // typed as R and X in parallel
  double Rl = 0;
  double Qrl = 0;
  // The load's measurement when it came from a one-port file (empty when
  // it was typed): every point of the file, in ascending frequency.
  std::string loadFile;
  std::vector<MeasuredLoadPoint> loadMeasured;

  // The load and the device as the user typed them (see TypedPort), while
  // their fields hold what the entry made of it.
  std::optional<TypedPort> loadTyped, devTyped;

  // The compensation capacitors in use for the design on screen: C4 across
  // the load (the load fields then hold the compensated load), C3 across the
  // device (likewise). The impedance line marks them.
  bool c4Used = false, c3Used = false;

  // Network results.
  double workingQ = 0;
  double Qm = 0;
  double netX1 = 0, netX2 = 0, netX3 = 0, netX4 = 0;  // ohm
  double L = 0, L1 = 0, L2 = 0;                       // H
  double netCE1 = 0, netCE2 = 0;
  double netDLine = 0;
  // The last network designed, as series and shunt elements (networks/).
  NetworkLadder ladder;
  // How that network's inductance was realised, when it was: the
  // realisation's part of the design record, as the realisation dialogue
  // last showed it (none before one has run, or after a new one began).
  std::optional<RealisationRecord> realisation;
  // The design on screen as its dialogues showed it.
  DesignRecord record;

  // Line data.
  double Zc = 0, Er = 0;
  double stripWH = 0, stripWH0 = 0;
  double velocityFactor = 0;
  double coaxDd = 0, coaxFactor = 0;

  // S-parameters: the working copy (with a shunt resistor, when one is
  // applied) and as entered.
  SParams sWorking, sEntered;
  // The device's noise parameters at the working frequency (50 ohm) when
  // its file gives them (none when typed); otherwise what the file lacks.
  std::optional<NoiseParams> noise;
  std::string noiseMissing;

  // Amplifier figures: the working S-parameters' stability.
  Stability stability;
  double gammaLMag = 0, gammaLAng = 0, gammaSMag = 0, gammaSAng = 0;
  // The operating gain typed for the gain design (dB), while GammaS and
  // GammaL come from it; designGainSet is false otherwise.
  double designGainDb = 0;
  bool designGainSet = false;

  // Other.
  std::array<double, 15> tableQ{};
  std::array<double, 29> tableH{};

  // Answer keys: the answers later dialogues read: the network chosen, the realisation
  // chosen, and the three-quarter-wave line asked for.
  char networkKey = 0, realisationKey = 0, extendKey = 0;
};

// The load and the device as a design starts from, with the compensation
// in use: kept when a device is accepted (every network choice starts from
// it again) and at the start of network A's or B's passes (another working
// Q starts from it again).
struct DesignPorts {
  double devRs = 0, devXs = 0, devRp = 0, devXp = 0;
  double Rl = 0, loadRs = 0, loadXs = 0, loadXp = 0;
  bool c4Used = false, c3Used = false;
};

DesignPorts portsOf(const DesignState& st);
void putPorts(DesignState& st, const DesignPorts& p);

// Rl+jloadXs, the markers of C4 and C3 in use, devRs+jdevXs, as the
// impedance line shows them.
std::string impedanceLineText(const DesignState& st);

}  // namespace zv
