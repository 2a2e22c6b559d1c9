// The amplifier designer's design for a typed gain on its constant-gain
// circle.
#pragma once

#include "state/session.h"

namespace zv {

void designForGain(Session& s);

}  // namespace zv
