// The console together with the design record: what every dialogue receives.
#pragma once

#include "state/design_state.h"
#include "screen/console.h"

namespace zv {

struct Session : Console {
  DesignState st;
  SavedDesign saved;
};

}  // namespace zv
