// The inductance of a tube's electrode lead, a straight round wire.
#pragma once

#include "state/session.h"

namespace zv {

// Inductance of a straight round wire at radio frequency, nH, from its
// length l and diameter d in mm:
//   L = 0.2 l (ln(4 l / d) - 1 + d / (2 l))
// written as 0.2 l (ln(4 l) - ln d - 1) + 0.1 d so that no intermediate
// overflows for extreme ratios. Requires l > 0 and d > 0; the result is then
// always positive.
double leadInductanceNh(double lengthMm, double diameterMm);

// Dialogue: asks the lead's length and diameter (a zero is refused and asked
// again), shows the inductance on the prompt line until Return, returns nH.
double leadInductance(Session& s);

}  // namespace zv
