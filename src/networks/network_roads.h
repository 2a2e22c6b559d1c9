// The roads from a frequency, a load and a device to a matching network: for
// each network the one sequence of computations that designs it, as a pure
// function of plain data. The dialogues ask their questions between the
// steps of a road and call these same steps in the road's order (the load
// set-up, the device compensation, the network, the stray correction and the
// compensation capacitors); the circuit tests run the road functions whole.
// SI units (ohm, rad/s, F, H) except where a name says otherwise.
#pragma once

#include "networks/designs.h"
#include "networks/ladder.h"
#include "state/ladder.h"

namespace zv {

// A port impedance in both its forms: series Rs + jXs and parallel Rp || jXp.
struct Port {
  double Rs, Xs, Rp, Xp;
};

// The load as the state holds it after `setUpLoad`: with C4 across it, it
// stands as its parallel resistance with the sentinel reactances.
Port loadAfterSetUp(const LoadSetUp& ls, double loadRp);
// No set-up: the load as it is, matched in its series form (Rl = Rs).
LoadSetUp loadWithoutSetUp(const Port& load);

// The device after the C3 question: compensated when it is inductive
// (Xp > 0) and C3 is wanted, otherwise as it is.
struct RoadDevice {
  bool c3Used = false;
  double C3 = 0;  // F, nominal, valid when c3Used
  Port port;
};
RoadDevice deviceStep(const Port& device, bool wantC3, double omega);

// A compensation capacitor (C3 or C4) across a port, at its stray-corrected
// value with the stray inductance typed for it in series.
LadderElement compensationCapacitor(double C, double LstrayNh, double omega);

// The least working Q of a network transforming between resistances Ra and
// Rb, sqrt(|Ra / Rb - 1|): the Q of the single L-section between them.
double minimumQ(double Ra, double Rb);

// Network C's tuning capacitance from the value typed in pF: a small offset
// keeps a typed 0 from leaving the node without a capacitor to work with.
double tuningCapacitance(double typedPf);

// Which network W variant exists, and with which values, at the first step
// (branch 1, after the load set-up) or the second (branch 2, after the device
// compensation). The second step falls back to the first variant when C3 has
// lifted the device's resistance to the load's parallel resistance or above.
// variant 0: neither can be built.
NetworkWInput networkWInput(int branch, const Port& load, double Rl, const Port& device);

// What a road is given: the ports as it receives them and the answers the
// dialogue collects along it.
struct RoadInput {
  double omega;
  Port load, device;
  bool wantC3 = false;    // the answer to the C3 question (asked for an inductive device)
  double workingQ = 0;    // A, B, D, E; network C: the design Q on its design-Q path
  double CtPf = 0;        // network C: the tuning capacitance as typed, pF
  double LstrayNh = 0;    // stray inductance of the network's capacitors
  double LstrayC3Nh = 0;  // of C3
  double LstrayC4Nh = 0;  // of C4
};

// What a road designs: the load and device as the network matched them, the
// network's own figures, and the ladder from the load to the device with
// every capacitor stray-corrected. `built` says whether element values exist
// and are all realisable (network C: computed with Ct, Cc > 0; E: possible;
// W: a variant found).
template <class Figures>
struct Road {
  LoadSetUp load{};
  RoadDevice device{};
  Figures net{};
  NetworkLadder ladder;
  bool built = true;
  // sqrt(|Rhigh / Rlow - 1|) of the resistances the network transforms
  // between, the least working Q the network can have (not for W).
  double Qm = 0;
};

using RoadA = Road<NetworkAResult>;
using RoadB = Road<NetworkBResult>;
using RoadC = Road<NetworkCResult>;
using RoadD = Road<NetworkDResult>;
using RoadE = Road<NetworkEResult>;
using RoadW = Road<NetworkWResult>;

// A: load set-up (C4), device compensation (C3), the T, strays.
RoadA roadA(const RoadInput& in);
// B: device compensation (C3), the network on the load's parallel form, strays.
RoadB roadB(const RoadInput& in);
// C: load set-up (C4), the plain path or, when the tank's own Q calls for it,
// the design-Q path with in.workingQ as design Q (0: only the figures).
RoadC roadC(const RoadInput& in);
// D and E: on the device's and the load's parallel forms, no compensation.
RoadD roadD(const RoadInput& in);
RoadE roadE(const RoadInput& in);
// W at its first step (branch 1: load set-up) or its second (branch 2:
// device compensation).
RoadW roadW(const RoadInput& in, int branch);

// The ladder a road built, with C4 and C3 where it used them.
template <class Figures>
std::vector<LadderElement> roadLadder(const Road<Figures>& r) {
  return fullLadder(r.ladder, r.load.useC4, r.device.c3Used);
}

}  // namespace zv
