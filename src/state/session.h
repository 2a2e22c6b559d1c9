// The console together with the design record: what every dialogue receives.
#pragma once

#include "screen/console.h"
#include "state/design_state.h"

namespace zv {

struct Session : Console {
  DesignState st;
  // The ports as the accepted device left them: each network choice starts
  // from them.
  DesignPorts saved;
};

}  // namespace zv
