// The network roads: each the one order of the pure steps that designs a
// network from the ports as entered and the answers given along the way.
#include "networks/network_roads.h"

#include <cmath>

namespace zv {

Port loadAfterSetUp(const LoadSetUp& ls, double loadRp) {
  return {ls.loadRs, ls.loadXs, loadRp, ls.loadXp};
}

LoadSetUp loadWithoutSetUp(const Port& load) {
  return {false, 0, load.Rs, load.Rs, load.Xs, load.Xp, std::fabs(load.Xs / load.Rs)};
}

RoadDevice deviceStep(const Port& device, bool wantC3, double omega) {
  RoadDevice d;
  d.port = device;
  if (!wantC3 || !(device.Xp > 0)) return d;
  const DeviceCompensation dc = compensateWithC3(device.Rp, device.Xp, omega);
  d.c3Used = true;
  d.C3 = dc.C3;
  d.port = {dc.devRs, dc.devXs, device.Rp, dc.devXp};
  return d;
}

LadderElement compensationCapacitor(double C, double LstrayNh, double omega) {
  return {LadderElement::ShuntC, strayCorrected(C, LstrayNh, omega), LstrayNh * 1e-9};
}

double minimumQ(double Ra, double Rb) { return std::sqrt(std::fabs(Ra / Rb - 1)); }

double tuningCapacitance(double typedPf) { return (typedPf + 0.001) * 1e-12; }

NetworkWInput networkWInput(int branch, const Port& load, double Rl, const Port& device) {
  const NetworkWInput none{0, 0, 0, 0, 0};
  const NetworkWInput first{1, device.Rp, device.Xp, Rl, load.Xs};
  const NetworkWInput second{2, device.Rs, device.Xs, load.Rp, load.Xp};
  // After C4 the load stands as its parallel resistance, which may now be
  // the larger: then only the second variant can follow.
  if (branch == 1) return device.Rp > Rl ? first : none;
  if (device.Rs < load.Rp) return second;
  return device.Rp > Rl ? first : none;
}

namespace {

// The ladder's compensation capacitors, for those the road used.
template <class Figures>
void addCompensation(Road<Figures>& r, const RoadInput& in) {
  if (r.load.useC4) r.ladder.c4 = compensationCapacitor(r.load.C4, in.LstrayC4Nh, in.omega);
  if (r.device.c3Used) r.ladder.c3 = compensationCapacitor(r.device.C3, in.LstrayC3Nh, in.omega);
}

}  // namespace

RoadA roadA(const RoadInput& in) {
  RoadA r;
  r.load = setUpLoad(in.load.Rs, in.load.Xs, in.load.Rp, in.load.Xp, in.omega);
  r.device = deviceStep(in.device, in.wantC3, in.omega);
  const Port& d = r.device.port;
  r.Qm = minimumQ(r.load.Rl, d.Rs);
  r.net = computeNetworkA({r.load.Rl, r.load.loadXs, d.Rs, d.Xs, in.workingQ});
  r.ladder.network = 'a';
  r.ladder.core = withStray(ladderA(r.net, in.omega), in.LstrayNh, in.omega);
  addCompensation(r, in);
  return r;
}

RoadB roadB(const RoadInput& in) {
  RoadB r;
  r.load = loadWithoutSetUp(in.load);
  r.device = deviceStep(in.device, in.wantC3, in.omega);
  const Port& d = r.device.port;
  // The shunt capacitor across the load transforms to its parallel resistance.
  r.Qm = minimumQ(in.load.Rp, d.Rs);
  r.net = computeNetworkB({in.load.Rp, in.load.Xp, d.Rs, d.Xs, in.workingQ});
  r.ladder.network = 'b';
  r.ladder.core = withStray(ladderB(r.net, in.omega), in.LstrayNh, in.omega);
  addCompensation(r, in);
  return r;
}

RoadC roadC(const RoadInput& in) {
  RoadC r;
  r.load = setUpLoad(in.load.Rs, in.load.Xs, in.load.Rp, in.load.Xp, in.omega);
  r.device = deviceStep(in.device, false, in.omega);
  const Port& d = r.device.port;
  NetworkCInput c{
      r.load.Rl, r.load.loadXs, in.load.Rp, r.load.loadXp, d.Rp, d.Xp, tuningCapacitance(in.CtPf),
      r.load.Qrl};
  r.net = computeNetworkC(c, in.omega);
  if (r.net.designQPath) {
    c.designQ = in.workingQ;
    r.net = computeNetworkC(c, in.omega);
  }
  r.Qm = r.net.Qm;
  r.ladder.network = 'c';
  r.built = r.net.computed && r.net.Ct > 0 && r.net.Cc > 0;
  if (r.net.computed) r.ladder.core = withStray(ladderC(r.net), in.LstrayNh, in.omega);
  addCompensation(r, in);
  return r;
}

RoadD roadD(const RoadInput& in) {
  RoadD r;
  r.load = loadWithoutSetUp(in.load);
  r.device = deviceStep(in.device, false, in.omega);
  const Port& d = r.device.port;
  r.net = computeNetworkD({in.load.Rp, in.load.Xp, d.Rp, d.Xp, in.workingQ}, in.omega);
  r.Qm = r.net.Qm;
  r.ladder.network = 'd';
  r.ladder.core = withStray(ladderD(r.net), in.LstrayNh, in.omega);
  return r;
}

RoadE roadE(const RoadInput& in) {
  RoadE r;
  r.load = loadWithoutSetUp(in.load);
  r.device = deviceStep(in.device, false, in.omega);
  const Port& d = r.device.port;
  r.net = computeNetworkE({in.load.Rp, in.load.Xp, d.Rp, d.Xp, in.workingQ}, in.omega);
  r.Qm = r.net.Qm;
  r.ladder.network = 'e';
  r.built = r.net.possible;
  // Below m3 = 0 no values exist: the ladder stays empty.
  if (!(r.net.m3 < 0)) r.ladder.core = withStray(ladderE(r.net, in.omega), in.LstrayNh, in.omega);
  return r;
}

RoadW roadW(const RoadInput& in, int branch) {
  RoadW r;
  Port load = in.load;
  if (branch == 1) {
    r.load = setUpLoad(in.load.Rs, in.load.Xs, in.load.Rp, in.load.Xp, in.omega);
    load = loadAfterSetUp(r.load, in.load.Rp);
  } else {
    r.load = loadWithoutSetUp(in.load);
  }
  r.device = deviceStep(in.device, branch == 2 && in.wantC3, in.omega);
  const NetworkWInput w = networkWInput(branch, load, r.load.Rl, r.device.port);
  r.ladder.network = 'w';
  r.ladder.variant = w.variant;
  r.built = w.variant != 0;
  if (!r.built) return r;
  r.net = computeNetworkW(w);
  r.ladder.core = withStray(ladderW(r.net, in.omega), in.LstrayNh, in.omega);
  addCompensation(r, in);
  return r;
}

}  // namespace zv
