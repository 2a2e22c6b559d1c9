// The wideband network W: two cascaded L-sections meeting at Rm.
#include <algorithm>
#include <cmath>

#include "networks/designs.h"
#include "networks/dialogue.h"
#include "networks/network_roads.h"
#include "networks/networks.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "screen/schematics.h"

namespace zv {

// Both sections have the same Q, q = sqrt(Rm/Rlow - 1) with Rm^2 = Rd Rl,
// the smallest a two-step transformation allows. A shunt capacitor at a port
// works with that port's parallel form, a series inductor with its series
// form.
NetworkWResult computeNetworkW(const NetworkWInput& in) {
  NetworkWResult r{};
  r.variant = in.variant;
  r.Rm = std::sqrt(in.Rd * in.Rl);
  if (in.variant == 1) {
    r.q = std::sqrt(std::max(0.0, r.Rm / in.Rl - 1));
    r.netX1 = r.q * r.Rm;
    r.netX3 = r.q * in.Rl - in.Xl;
    r.netX2 = 1 / (r.q / in.Rd + 1 / in.Xd);  // (Rd/q) || Xd
    r.netX4 = r.Rm / r.q;
  } else {
    r.q = std::sqrt(std::max(0.0, r.Rm / in.Rd - 1));
    r.netX1 = r.q * in.Rd - in.Xd;
    r.netX3 = r.q * r.Rm;
    r.netX2 = r.Rm / r.q;
    r.netX4 = 1 / (r.q / in.Rl + 1 / in.Xl);  // (Rl/q) || Xl
  }
  r.workingQ = r.q / 2;
  return r;
}

std::vector<LadderElement> ladderW(const NetworkWResult& r, double omega) {
  return ladderOf('w', r.variant, [&](std::string_view name, LadderElement::Kind kind) {
    if (name == "L1") return inductorOf(kind, r.netX1, omega);
    if (name == "C1") return capacitorOf(kind, r.netX2, omega);
    if (name == "L2") return inductorOf(kind, r.netX3, omega);
    return capacitorOf(kind, r.netX4, omega);  // C2
  });
}

// ---- Dialogue.

namespace {

// The first variant's schematic where C3 also sits across the device.
void schematicW1WithC3(Session& s) {
  selectPanel(s, Panel::HeadPanel);
  schematicW1(s, s.st.loadName, s.st.devName);
  s.gotoXY(1, 3);
  s.write(" LOAD    (C4)     C2    C1,(C3) DEVICE");
}

}  // namespace

void designNetworkW(Session& s, int branch) {
  DesignState& st = s.st;
  net::requirePositive(s, {st.devRs, st.devRp, st.Rl, st.loadRp});
  const NetworkWInput in = networkWInput(branch, {st.loadRs, st.loadXs, st.loadRp, st.loadXp},
                                         st.Rl, {st.devRs, st.devXs, st.devRp, st.devXp});
  // C3 has lifted the device to its parallel resistance, at or above the
  // load's: the first variant, with C1 and C3 both across the device.
  if (branch == 2 && in.variant == 1) schematicW1WithC3(s);
  st.ladder.network = 'w';
  st.ladder.variant = in.variant;
  clearMessage(s);
  if (in.variant == 0) {
    st.ladder.core.clear();
    s.write(branch == 1 ? " First Variant Not Possible (Rd<=Rl)" : " No Variant Possible (Rd=Rl)");
    return;
  }
  const NetworkWResult r = computeNetworkW(in);
  st.netX1 = r.netX1;
  st.netX2 = r.netX2;
  st.netX3 = r.netX3;
  st.netX4 = r.netX4;
  st.workingQ = r.workingQ;
  st.ladder.core = ladderW(r, st.omega);
  net::writeWorkingQ(s, st.workingQ, 5);
}

}  // namespace zv
