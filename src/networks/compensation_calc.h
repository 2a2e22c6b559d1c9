// The parts every matching network is built of and its compensation
// capacitors C3 and C4, as pure computations: plain structs in, plain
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

// Compensation capacitors.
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

}  // namespace zv
