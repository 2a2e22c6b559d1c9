// The first dialogue of a run: working frequency and load.
#pragma once

#include "state/session.h"

namespace zv {

// Asks the frequency (MHz) and the load until the user keeps the load; sets
// frequency, omega, wavelength, the four load values and loadName.
void enterFrequencyAndLoad(Session& s);

}  // namespace zv
