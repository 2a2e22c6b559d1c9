// The amplifier designer's L-match sections from 50 ohm to GammaS and
// GammaL.
#pragma once

#include "state/session.h"

namespace zv {

void designLMatch(Session& s);

}  // namespace zv
