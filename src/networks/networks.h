// Matching networks A to E and W, the compensation capacitors and the
// working-Q dialogue: the steps the main loop sequences for each network.
#pragma once

#include "control/session.h"

namespace zv {

void prepareLoad(Session& s);
void compensateDevice(Session& s);
void chooseWorkingQ(Session& s);
void showC4(Session& s);
void designNetworkA(Session& s);
void designNetworkB(Session& s);
void designNetworkC(Session& s);
void designNetworkD(Session& s);
void designNetworkE(Session& s);
void designNetworkW(Session& s);
void showCtCcBlock(Session& s);
void showWidebandBlock(Session& s);

}  // namespace zv
