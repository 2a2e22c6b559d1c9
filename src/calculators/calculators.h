// The three side calculators offered after every design.
#pragma once

#include "control/session.h"

namespace zv {

void resonantChokeCalc(Session& s);
void wilkinsonHybridCalc(Session& s, double omega, double wavelength);
void heatsinkCalc(Session& s);

}  // namespace zv
