// S-parameter entry not built yet: leaves the design state unchanged.
#include "entry/s_parameters.h"

namespace zv {

void enterSParameters(Session&) {}

}  // namespace zv
