// Amplifier steps not built yet: each leaves the design state unchanged,
// except that an unbuilt stability step reports a stable device so that the
// main loop's branch can be left.
#include "amplifier/amplifier.h"

namespace zv {

void computeStability(Session& s) { s.st.K = 1; }
void designConjugateMatch(Session&) {}
void showStabilityCircles(Session&) {}
void designForGain(Session&) {}
void designLMatch(Session&) {}
void applyShuntResistor(Session&) {}

}  // namespace zv
