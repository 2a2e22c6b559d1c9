// The amplifier designer's input and output stability circles, shown.
#pragma once

#include "state/session.h"

namespace zv {

void showStabilityCircles(Session& s);

}  // namespace zv
