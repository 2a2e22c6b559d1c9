// Transistor amplifier design from S-parameters.
#pragma once

#include "state/session.h"

namespace zv {

void computeStability(Session& s);
void designConjugateMatch(Session& s);
void showStabilityCircles(Session& s);
void designForGain(Session& s);
void designLMatch(Session& s);
void applyShuntResistor(Session& s);

}  // namespace zv
