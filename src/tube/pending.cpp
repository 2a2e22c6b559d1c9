// Tube stage not built yet: leaves the design state unchanged.
#include "tube/tube.h"

namespace zv {

void computeTubeStage(Session&) {}

}  // namespace zv
