// Matching networks A to E and W, the compensation capacitors and the
// working-Q dialogue: the steps the main loop sequences for each network.
#pragma once

#include <vector>

#include "networks/ladder.h"
#include "state/session.h"

namespace zv {

// Thrown by a network step when this load and device cannot be matched by
// the network chosen, after the user has read the message and pressed
// Return. The main loop goes back to the network choice with the same
// frequency, load and device.
struct DesignImpossible {};

void prepareLoad(Session& s);
void compensateDevice(Session& s);
void chooseWorkingQ(Session& s);
void showC4(Session& s);
void designNetworkA(Session& s);
void designNetworkB(Session& s);
void designNetworkC(Session& s);
void designNetworkD(Session& s);
void designNetworkE(Session& s);
// branch 1: the main loop's first variant step (device resistance the
// larger, after prepareLoad); branch 2: its second (after compensateDevice).
// Computes the variant that exists for the values then in the state and
// records it in st.ladder.variant (0 when neither can be built).
void designNetworkW(Session& s, int branch);
void showCtCcBlock(Session& s);
void showWidebandBlock(Session& s);

// The last network designed as a ladder from the load to the device, with
// C4 and C3 where they were used and every capacitor at its stray-corrected
// value with the stray inductance typed for it. Terminated by the load as
// entered it presents the conjugate of the device as entered.
std::vector<LadderElement> lastNetworkLadder(const DesignState& st);

// Writes the network whose results the screen now shows into the design
// record (st.record.network): its parts by name from the load to the device,
// the load and device as entered and as matched, the working Q and Qm. A
// network that could not be built clears it. Called by each network road at
// the moment its result block and compensation notes are on screen.
void recordNetwork(DesignState& st, const SavedDesign& saved);

}  // namespace zv
