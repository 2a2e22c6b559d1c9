// The pure computations of the matching networks: plain structs in, plain
// structs out, SI units (ohm, rad/s, H, F). No screen and no keys here.
//
// Reactances are magnitudes in the program's sense: an inductor's is wL, a
// capacitor's 1/(wC), both positive for a realisable part. Parallel
// reactances follow the sign convention of the impedance forms (positive
// inductive). Every network is laid out from the load to the device by its
// ladder function; terminated by the load, that ladder presents the
// conjugate of the device impedance to the device.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "networks/ladder.h"

namespace zv {

// The capacitance which, in series with the stray inductance Lstray (nH),
// presents Cnom (F) at w: Cnom / (w^2 Lstray 1e-9 Cnom + 1). An infinite
// Cnom (a series capacitor of zero reactance) is returned unchanged.
double strayCorrected(double Cnom, double LstrayNh, double omega);

// Ladder elements of a capacitor with reactance X (1/(wC)) and of an
// inductor with reactance X (wL). An infinite reactance gives C = 0 and
// L = infinity, a zero reactance C = infinity: the limits the evaluator knows.
LadderElement capacitorOf(LadderElement::Kind kind, double X, double omega);
LadderElement inductorOf(LadderElement::Kind kind, double X, double omega);

// A network's ladder in the order and with the kinds its description gives
// (state/network_table.h): `element` makes each element from its name and
// kind. Empty for a network or variant without a description.
std::vector<LadderElement> ladderOf(
    char network, int variant,
    const std::function<LadderElement(std::string_view name, LadderElement::Kind kind)>& element);

// Every capacitor of the ladder replaced by its stray-corrected value with
// the stray in series: at w the ladder presents what it did before.
std::vector<LadderElement> withStray(std::vector<LadderElement> ladder, double LstrayNh,
                                     double omega);

// ---- Compensation capacitors.
// The load after set-up: an inductive load (Xp > 0) is cancelled by C4
// across it and then stands as its parallel resistance, its reactances set
// to the markers Xs = 1e-06 and Xp = 1000000 that the impedance line shows
// (the networks take the limit they stand for, no reactance: see
// loadAfterSetUp); any other load is matched in its series form.
struct LoadSetUp {
  bool useC4;
  double C4;  // F, valid when useC4
  double Rl, loadRs, loadXs, loadXp;
  double Qrl;
};
LoadSetUp setUpLoad(double loadRs, double loadXs, double loadRp, double loadXp, double omega);

// An inductive device (Xp > 0) cancelled by C3 across it: it then stands as
// its parallel resistance, with the markers Xs = -1e-12 and Xp = -1e12 (the
// networks take the limit, no reactance: RoadDevice::matched).
struct DeviceCompensation {
  double C3;  // F
  double devRs, devXs, devXp;
};
DeviceCompensation compensateWithC3(double devRp, double devXp, double omega);

// ---- Network A: T of series L at the device, shunt Ct, series Cc to the load.
struct NetworkAInput {
  double Rl;      // load resistance matched to (series form, or Rp after C4)
  double loadXs;  // load series reactance, absorbed into Cc
  double devRs, devXs;
  double Q;  // working Q, above Qm = sqrt(Rl/devRs - 1)
};
struct NetworkAResult {
  double netX1;  // -devXs, the part of L that cancels the device reactance
  double netX2;  // Q devRs
  double netX3;  // Xct
  double netX4;  // Xcc
};
NetworkAResult computeNetworkA(const NetworkAInput& in);
std::vector<LadderElement> ladderA(const NetworkAResult& r, double omega);

// ---- Network B: series L and Cc from the device, shunt Ct across the load.
// The shunt capacitor works with the load's parallel form: Rp is the load's
// parallel resistance and Xl its parallel reactance, absorbed into Ct.
struct NetworkBInput {
  double Rp, Xl;  // load, parallel form
  double devRs, devXs;
  double Q;  // working Q
};
struct NetworkBResult {
  double x;      // shunt reactance of the plain L-section, Rp / Qm
  double netX1;  // -devXs
  double netX2;  // devRs Rp / x + Q devRs
  double netX3;  // Xct = x || Xl
  double netX4;  // Xcc = Q devRs
};
NetworkBResult computeNetworkB(const NetworkBInput& in);
std::vector<LadderElement> ladderB(const NetworkBResult& r, double omega);

// ---- Network C: Ct and L across the device, series Cc to the load.
struct NetworkCInput {
  double Rl, loadXs;      // load as the plain path takes it (series form)
  double loadRp, loadXp;  // load as the design-Q path takes it (parallel form)
  double devRp, devXp;    // device, parallel form
  double Ct;              // typed tuning capacitance, F (offset included)
  double Qrl;             // load Q, raises the plain path's working Q
  double designQ = 0;     // design Q for the design-Q path (> 0)
};
struct NetworkCResult {
  double Cd;                     // capacitance of the device's parallel reactance, -1/(w Xd)
  double Xtot;                   // reactance of Ct + Cd (netCE1); infinite when they cancel
  double Qm;                     // sqrt(Rp/Rl - 1)
  double Qdc;                    // |Rp / Xtot|, shown as Qd
  bool designQPath;              // Qm^2 <= Qdc
  double minDesignQ;             // Qm + Qdc, proposed on the design-Q path
  bool noSolution = false;       // design-Q path: the load's series resistance exceeds Rp
  bool computed = false;         // element values below are valid
  double netCE2 = 0;             // susceptance of L, S
  double Ct = 0, Cc = 0, L = 0;  // F, F, H
  double Xct = 0, Xcc = 0;
  double workingQ = 0;
};
// With designQ = 0 on the design-Q path only the figures are filled in.
NetworkCResult computeNetworkC(const NetworkCInput& in, double omega);
std::vector<LadderElement> ladderC(const NetworkCResult& r);

// ---- Network D: pi of C1 across the device, series L, C2 across the load.
struct NetworkDInput {
  double Rp, Xl;        // load, parallel form
  double devRp, devXp;  // device, parallel form
  double Q;             // working Q at the device side, above Qm
};
struct NetworkDResult {
  double Qm;
  double Cd;        // capacitance of the device's parallel reactance
  double netX3;     // Xc1 = devRp / Q
  double Xc2p;      // Xc2' of the pi before the load's reactance is absorbed
  double netX4;     // Xc2 = Xc2' || Xl
  double netDLine;  // XL
  double C1, C2, L;
};
NetworkDResult computeNetworkD(const NetworkDInput& in, double omega);
std::vector<LadderElement> ladderD(const NetworkDResult& r);

// ---- Network E: L across the device, series Cc, Ct across the load.
struct NetworkEInput {
  double Rp, Xl;        // load, parallel form
  double devRp, devXp;  // device, parallel form
  double Q;
};
struct NetworkEResult {
  double Qm;
  double m3;      // Rl m2 - Rp Xd^2: the design exists only for m3 > 0
  bool possible;  // m3 > 0, Ct > 0 and Cc > 0
  double netCE1;  // -devXp
  double netCE2;  // Q / devRp
  double XL, L;
  double Xcc, Xct, Cc, Ct;  // valid when m3 > 0
};
NetworkEResult computeNetworkE(const NetworkEInput& in, double omega);
std::vector<LadderElement> ladderE(const NetworkEResult& r, double omega);
// The working Q above which network E exists for this device and load
// (0 when it exists for every Q): for Rp > Rl and a capacitive device it is
// Qd + Qm with Qd = Rp/|Xd|; the design needs |Xd Q + Rp| > |Xd| Qm.
double networkEMinimumQ(double Rl, double devRp, double devXp);

// ---- Network W: two L-sections meeting at Rm = sqrt(Rd Rl).
// Variant 1 (device resistance larger): C1 across the device absorbs its
// parallel reactance (Rd is its parallel resistance); L2 in series at the
// load absorbs the load's series reactance. Variant 2: L1 in series at the
// device absorbs the device's series reactance (Rd its series resistance);
// C2 across the load absorbs the load's parallel reactance (Rl its parallel
// resistance).
struct NetworkWInput {
  int variant;    // 1 or 2
  double Rd, Xd;  // device: (devRp, devXp) for variant 1, (devRs, devXs) for 2
  double Rl, Xl;  // load: (Rl, loadXs) for variant 1, (loadRp, loadXp) for 2
};
struct NetworkWResult {
  int variant;
  double Rm, q;
  double netX1;     // XL1
  double netX2;     // Xc1
  double netX3;     // XL2
  double netX4;     // Xc2
  double workingQ;  // q / 2
};
NetworkWResult computeNetworkW(const NetworkWInput& in);
std::vector<LadderElement> ladderW(const NetworkWResult& r, double omega);

}  // namespace zv
