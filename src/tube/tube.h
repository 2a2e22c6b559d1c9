// Vacuum-tube stage calculator.
#pragma once

#include "control/session.h"

namespace zv {

void computeTubeStage(Session& s);

}  // namespace zv
