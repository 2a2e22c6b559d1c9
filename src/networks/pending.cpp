// Network steps not built yet: each leaves the design state unchanged.
#include "networks/networks.h"

namespace zv {

void prepareLoad(Session&) {}
void compensateDevice(Session&) {}
void chooseWorkingQ(Session&) {}
void showC4(Session&) {}
void designNetworkA(Session&) {}
void designNetworkB(Session&) {}
void designNetworkC(Session&) {}
void designNetworkD(Session&) {}
void designNetworkE(Session&) {}
void designNetworkW(Session&) {}
void showCtCcBlock(Session&) {}
void showWidebandBlock(Session&) {}

}  // namespace zv
