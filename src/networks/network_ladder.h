// The network a road designed as the design state and the design record
// keep it: its ladder from the load to the device, and its record for the
// report.
#pragma once

#include <vector>

#include "networks/ladder.h"
#include "networks/network_roads.h"
#include "state/design_state.h"

namespace zv {

// The last network designed as a ladder from the load to the device, with
// C4 and C3 where they were used and every capacitor at its stray-corrected
// value with the stray inductance typed for it. Terminated by the load as
// entered it presents the conjugate of the device as entered.
std::vector<LadderElement> lastNetworkLadder(const DesignState& st);

// Writes the network whose results the screen now shows into the design
// record (st.record.network): its parts by name from the load to the device,
// the load and device as entered and as matched, the working Q and Qm. A
// network that could not be built clears it. Called by the screen dialogue
// at the end of each pass of a road, when its result block and
// compensation notes are on screen.
void recordNetwork(DesignState& st, const DesignPorts& saved);

// A road's step kept in the design state as the screen dialogue keeps it
// (the load set-up, C3, the ladder, Qm and the working Q), each finished
// pass ending in the design record (recordNetwork): for a road answered
// without the screen, whose record must be the one the dialogue writes.
void keepRoadStep(DesignState& st, const DesignPorts& saved, RoadStep step, const Road& r);

}  // namespace zv
