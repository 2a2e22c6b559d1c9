// Transmission-line resonators: the line's geometry ratios from its
// impedance and dielectric, and the line sections that replace the
// network's inductances, with the bandwidth the line leaves compared with
// the lumped circuit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/session.h"

namespace zv {

// What a line of impedance Zc (ohm) and relative dielectric constant Er is
// made of: a microstrip of zero thickness (Wheeler's synthesis, W/H below 2
// from the narrow-strip form) and a coaxial line of the same impedance.
struct LineCharacter {
  double A = 0, B = 0;        // the synthesis parameters; B = 377 pi / (2 Zc sqrt(Er))
  double WH = 0;              // strip width / height
  double Eeff = 0;            // effective dielectric constant of the strip
  double velocityFactor = 0;  // 1 / sqrt(Eeff)
  double coaxDd = 0;          // D/d = exp(sqrt(Er) Zc / 60)
  double coaxFactor = 0;      // 151 ln(D/d) / (1 + D/d)
  // False when no strip has this impedance in the synthesis: B <= 1, that is
  // Zc sqrt(Er) >= 592.19 ohm, or a W/H that is not a positive number.
  bool defined = false;
};
LineCharacter characteriseLine(double Zc, double Er);

// The entry of a bandwidth-factor table picked by the ratio r = Zc / X:
// |round(10 r) - k|, halves rounded away from zero. The index is worked out
// in 64-bit arithmetic and saturates, so that a ratio too large for any
// integer (an X of 0 included) counts as too big and takes the last entry.
struct TableIndex {
  std::int64_t raw = 0;  // before clamping
  int index = 0;         // the entry used
  bool tooBig = false, tooSmall = false;
};
TableIndex tableIndexQ(double r);  // 15 entries from r = 0.1: k = 1, clamped to 14 silently
TableIndex tableIndexH(double r);  // 29 entries from r = 0.3: k = 3, too big above 27

// Bandwidth of the line resonator from the factor F = BW(lumped) / BW(line).
struct LineBandwidth {
  double r = 0;  // Zc / X
  TableIndex idx;
  double F = 0;
  double bandwidthMHz = 0;  // frequency / (F workingQ)
  double percent = 0;       // 100 / F, % of the lumped bandwidth
};

// The line and the working conditions every line routine takes.
struct LineInput {
  double Zc = 0;              // ohm
  double velocityFactor = 0;  // of the line's dielectric
  double wavelength = 0;      // m, in free space at the working frequency
  double frequency = 0;       // Hz
  double workingQ = 0;        // the network's
};

// Networks C and E: one line shorted at its far end, replacing L, tuned by
// the network's capacitance. netCE2 = 1/XL (S), netCE1 = Xc (ohm).
struct LineCEInput {
  LineInput line;
  double netCE2 = 0, netCE1 = 0;
  double Rp = 0, Rl = 0;  // ohm, the device's parallel resistance and the load's
};
struct LineCE {
  double ell = 0;       // electrical length, wavelengths
  double lengthMm = 0;  // physical length, free-space length x velocity factor
  bool tooShort = false;
  double tapMm = 0;         // tap from the cold end taking the place of Cc (network C)
  bool tapDefined = false;  // needs Rl < Rp
  LineBandwidth bw;
};
LineCE lineCE(const std::array<double, 15>& table, const LineCEInput& in);

// Networks A and B: two sections in series, replacing the two parts X1, X2
// of the tapped inductance; indexed by Zc / Xct (X3).
struct LineABInput {
  LineInput line;
  double devXp = 0, X1 = 0, X2 = 0, X3 = 0;  // ohm
};
struct LineAB {
  double lm1Mm = 0, lm2Mm = 0, lengthMm = 0;  // physical lengths
  double zcXp = 0;                            // |Zc / devXp|
  bool tooShort = false;
  LineBandwidth bw;
};
LineAB lineAB(const std::array<double, 29>& table, const LineABInput& in);

// Network W: two separate lines for XL1 (netX1) and XL2 (netX3).
struct LineWInput {
  LineInput line;
  double devXp = 0, X1 = 0, X3 = 0;  // ohm
};
struct LineW {
  double l1Mm = 0, l2Mm = 0;
  double zcXp = 0;
  LineBandwidth bw;
};
LineW lineW(const std::array<double, 29>& table, const LineWInput& in);

// Network D: one line replacing the series inductance; indexed by Zc / Xc2.
struct LineDInput {
  LineInput line;
  double devXp = 0, netDLine = 0, X3 = 0, X4 = 0;  // ohm
};
struct LineD {
  double lengthMm = 0;
  double zcXp = 0;  // |(1/|devXp| + 1/Xc1) Zc|
  bool tooShort = false;
  LineBandwidth bw;
};
LineD lineD(const std::array<double, 29>& table, const LineDInput& in);

// The line routines of networks A/B and W (C/E and D are declared with the
// entry points in resonators.h); all read their inputs from the design state.
void lineResonatorAB(Session& s);
void lineResonatorW(Session& s);

// Dialogues: the line's impedance and dielectric typed, then the line of
// networks C and E, and of network D.
void enterLine(Session& s);
void lineResonatorCE(Session& s);
void lineResonatorD(Session& s);

}  // namespace zv
