// Side calculators not built yet: each leaves the design state unchanged.
#include "calculators/calculators.h"

namespace zv {

void resonantChokeCalc(Session&) {}
void wilkinsonHybridCalc(Session&, double, double) {}
void heatsinkCalc(Session&) {}

}  // namespace zv
