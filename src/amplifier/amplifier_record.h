// The design record's amplifier part, written by the amplifier designer's
// dialogues.
#pragma once

#include <optional>

#include "state/design_state.h"

namespace zv {

// The design record's amplifier part. recordTwoPort starts it afresh from
// the working S-parameters and K now on screen (no reflection coefficients
// yet: new S-parameters make the last ones void); recordReflections adds the
// GammaS and GammaL shown (angles in radians, either the coefficients or
// their conjugates) with the gain typed for them (none: the conjugate match);
// recordDeviceHandedOn the device impedance passed on to the networks.
void recordTwoPort(DesignState& st);
void recordReflections(DesignState& st, double gSMag, double gSAng, double gLMag, double gLAng,
                       std::optional<double> gainDb);
void recordDeviceHandedOn(DesignState& st, double R, double X);

}  // namespace zv
