// The amplifier designer's stabilising resistor across the output.
#pragma once

#include "state/session.h"

namespace zv {

void applyShuntResistor(Session& s);

}  // namespace zv
