// Matching networks A to E and W on the screen: what the main loop calls to
// design the network chosen, and the screen dialogue the roads are run with.
#pragma once

#include <memory>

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

}  // namespace zv
