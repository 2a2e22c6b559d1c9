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
  // The pause in which the user types a comment for the print-screen.
  bool printPause = false;
};

}  // namespace zv
