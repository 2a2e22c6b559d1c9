// The amplifier designer's stability step and its simultaneous conjugate
// match.
#pragma once

#include "state/session.h"

namespace zv {

// Dialogues: the stability figures of the working S-parameters, and the
// simultaneous conjugate match.
void computeStability(Session& s);
void designConjugateMatch(Session& s);

}  // namespace zv
