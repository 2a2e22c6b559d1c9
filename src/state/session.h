// The console together with the design record: what every dialogue receives.
#pragma once

#include "screen/console.h"
#include "state/design_state.h"

namespace zv {

struct Session : Console {
  DesignState st;
  SavedDesign saved;
};

}  // namespace zv
