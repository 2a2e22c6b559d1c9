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
#include "state/ladder.h"

namespace zv {

// The realisation of the network's inductance the dialogue last computed:
// its figures as the screen shows them (label and value), and the unloaded
// Qs it found: of the element (coil, helix, line) and of its tuning
// capacitor. Network W's second coil and its capacitor C2 carry their own
// (0: not known, or the same element serves both).
struct RealisationNote {
  std::string kind;  // "Air-core coil", "Helical resonator", ...
  std::vector<std::pair<std::string, std::string>> figures;
  // What the report adds below the screen's figures (a coil's mean
  // diameter, its inductance close-wound, its self-resonance), and remarks
  // it writes under them.
  std::vector<std::pair<std::string, std::string>> reportFigures;
  std::vector<std::string> remarks;
  double QuL = 0, QuCt = 0;
  double QuL2 = 0, QuC2 = 0;
  std::optional<WoundCoil> coil, coil2;  // an air-core coil as wound (L or L1, and L2)
  bool valid = false;
};

// One frequency of a load measured with a network analyser: its reflection
// referred to 50 ohm.
struct MeasuredLoadPoint {
  double frequency = 0;  // Hz
  std::complex<double> gamma;
};

// The device's noise parameters at the working frequency, referred to 50
// ohm, when its file gives them; `why` says otherwise what is missing.
struct DeviceNoise {
  bool known = false;
  std::string why;
  double nfminDb = 0;
  std::complex<double> gammaOpt;
  double rnOhm = 0;
};

struct DesignState {
  // Working conditions (SI).
  double frequency = 0;   // Hz
  double omega = 0;       // rad/s
  double wavelength = 0;  // m, free space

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

  // Load, ohm.
  std::string loadName;
  double loadRs = 0, loadXs = 0;
  double loadRp = 0, loadXp = 0;
  bool loadParallelEntry = false;  // typed as R and X in parallel
  double Rl = 0;
  double Qrl = 0;
  double C4 = 0;  // F
  // The load's measurement when it came from a one-port file (empty when
  // it was typed): every point of the file, in ascending frequency.
  std::string loadFile;
  std::vector<MeasuredLoadPoint> loadMeasured;

  // Markers on the impedance line.
  std::string loadMark, compMark, devMark;

  // Network results.
  double workingQ = 0;
  double Qm = 0;
  double netX1 = 0, netX2 = 0, netX3 = 0, netX4 = 0;  // ohm
  double L = 0, L1 = 0, L2 = 0;                       // H
  double Ccomp1 = 0, Ccomp2 = 0;                      // F
  double C3com = 0;                                   // F
  double Lstray = 0;                                  // nH, as typed
  double netCE1 = 0, netCE2 = 0;
  double netDLine = 0;
  // The last network designed, as series and shunt elements (networks/).
  NetworkLadder ladder;
  // How that network's inductance was realised, when it was: the
  // realisation's part of the design record.
  RealisationNote realisation;
  // The design on screen as its dialogues showed it.
  DesignRecord record;

  // Line data.
  double Zc = 0, Er = 0;
  double stripWH = 0, stripWH0 = 0;
  double Eeff = 0, velocityFactor = 0;
  double coaxDd = 0, coaxFactor = 0;

  // S-parameters: working copy and as entered (magnitude linear, angle rad).
  double s11Mag = 0, s11Ang = 0, s12Mag = 0, s12Ang = 0;
  double s21Mag = 0, s21Ang = 0, s22Mag = 0, s22Ang = 0;
  double s11MagIn = 0, s11AngIn = 0, s12MagIn = 0, s12AngIn = 0;
  double s21MagIn = 0, s21AngIn = 0, s22MagIn = 0, s22AngIn = 0;
  // Noise parameters from the device's file (none when typed).
  DeviceNoise noise;

  // Amplifier figures.
  double deltaMag = 0, deltaAng = 0;
  double K = 0;
  double B1 = 0, B2 = 0;
  double rootSignIn = 0, rootSignOut = 0;
  char b1SignChar = 0;
  double gammaLMag = 0, gammaLAng = 0, gammaSMag = 0, gammaSAng = 0;
  // The operating gain typed for the gain design (dB), while GammaS and
  // GammaL come from it; designGainSet is false otherwise.
  double designGainDb = 0;
  bool designGainSet = false;

  // Other.
  double screenVoltage = 0;  // V
  std::array<double, 15> tableQ{};
  std::array<double, 29> tableH{};

  // Answer keys.
  char formatKey = 0, sCountKey = 0, formKey = 0, tubeKey = 0;
  char ampMenuKeyStable = 0, ampMenuKeyUnstable = 0, newValueKey = 0;
  char networkKey = 0, changeQKey = 0, realisationKey = 0, lineKindKey = 0;
  char extendKey = 0, auxKey = 0;
};

struct SavedDesign {
  double devRs = 0, devXs = 0, devRp = 0, devXp = 0;
  double Rl = 0, loadXs = 0, loadXp = 0;
  std::string compMark, loadMark, devMark;
};

void saveDesign(const DesignState& st, SavedDesign& saved);
void restoreDesign(DesignState& st, const SavedDesign& saved);

// Rl+jloadXs, the markers, devRs+jdevXs, as the impedance line shows them.
std::string impedanceLineText(const DesignState& st);

}  // namespace zv
