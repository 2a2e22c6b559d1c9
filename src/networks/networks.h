// Matching networks A to E and W on the screen: what the main loop calls to
// design the network chosen.
#pragma once

#include <memory>
#include <vector>

#include "networks/ladder.h"
#include "networks/network_roads.h"
#include "state/session.h"

namespace zv {

// Thrown by a network step when this load and device cannot be matched by
// the network chosen, after the user has read the message and pressed
// Return. The main loop goes back to the network choice with the same
// frequency, load and device.
struct DesignImpossible {};

// Draws the chosen network's schematic and designs it (st.networkKey) from
// the load and device the state holds, on its road (network_roads.h) with
// the screen dialogue: each question on the prompt line, each step's results
// in its panels and in the design state, each finished pass in the design
// record.
void designNetwork(Session& s);

// The ports a network's road starts from, as the design state holds them
// when the network is chosen.
RoadPorts designPorts(const DesignState& st);

// The screen dialogue designNetwork runs the road with: answers from the
// prompt line, each report written into its panels and the design state.
// A network that cannot be built ends in DesignImpossible. The pass copy it
// puts back for another pass of A or B is taken here.
std::unique_ptr<RoadDialogue> screenDialogue(Session& s);

// The note in LeftBlock that the load's parallel reactance is taken up by
// the network's capacitor across it (when it has one to take up).
void showLoadNote(Session& s);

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
