// Coaxial and strip-line resonators: conductor dimensions for the line
// impedance chosen in enterLine, and for an air line its unloaded Q.
#pragma once

#include "state/session.h"

namespace zv {

// Unloaded Q of an air coaxial line: k x Do[mm] x Fc x sqrt(f in MHz) with
// Fc = 151 ln(D/d) / (1 + D/d), that is Do in cm for k = 0.1, the round
// outer conductor; a square one of inner side Do has k = 0.12.
double coaxLineQ(double k, double outerMm, double coaxFactor, double frequencyHz);
inline constexpr double kRoundCoax = 0.1, kSquareCoax = 0.12;

// The air strip line seen as a coaxial line: inner diameter W/pi, outer
// diameter 2H + W/pi (mm).
double airStripQ(double widthMm, double heightMm, double frequencyHz);

// Width / height of a strip of thickness t (mm) on a dielectric, corrected
// from the zero-thickness ratio wh for a strip of height H (mm).
double thickStripWH(double wh, double heightMm, double widthMm, double thicknessMm);

// One-ounce copper cladding, mm: the thickness taken when 0 is entered.
inline constexpr double kOneOunceCopperMm = 0.0356;

void coaxResonator(Session& s, double coaxDd, double coaxFactor);
void stripResonator(Session& s, double stripWH);

}  // namespace zv
