// The network roads: each the one order of the pure steps that designs a
// network from the ports as entered and the answers given along the way.
#include "networks/network_roads.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "entry/impedance.h"
#include "state/design_state.h"
#include "state/network_table.h"

namespace zv {

Port loadAfterSetUp(const LoadSetUp& ls, double loadRp) {
  if (!ls.useC4) return {ls.loadRs, ls.loadXs, loadRp, ls.loadXp};
  return {loadRp, 0.0, loadRp, INFINITY};
}

LoadSetUp loadWithoutSetUp(const Port& load) {
  return {false, 0, load.Rs, load.Rs, load.Xs, load.Xp, std::fabs(load.Xs / load.Rs)};
}

RoadDevice deviceStep(const Port& device, bool wantC3, double omega) {
  RoadDevice d;
  d.port = d.matched = device;
  if (!wantC3 || !(device.Xp > 0)) return d;
  const DeviceCompensation dc = compensateWithC3(device.Rp, device.Xp, omega);
  d.c3Used = true;
  d.C3 = dc.C3;
  d.port = {dc.devRs, dc.devXs, device.Rp, dc.devXp};
  // A capacitive remainder too small to name: the markers' signs are kept.
  d.matched = {dc.devRs, -0.0, device.Rp, -INFINITY};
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

RoadPorts roadPorts(double omega, const Port& load, const Port& device) {
  return {omega, load, device, std::fabs(load.Xs / load.Rs), std::fabs(device.Xs / device.Rs)};
}

RoadPorts roadPortsAt(double hz, std::complex<double> zLoad, std::complex<double> zDevice) {
  auto port = [](std::complex<double> z) {
    Port p{z.real(), z.imag(), 0, 0};
    seriesToParallel(p.Rs, p.Xs, p.Rp, p.Xp);
    return p;
  };
  return roadPorts(workingFrequency(hz).omega, port(zLoad), port(zDevice));
}

std::vector<LadderElement> roadLadder(const Road& r) {
  return fullLadder(r.ladder, r.load.useC4, r.device.c3Used);
}

double ScriptedRoad::strayNh(const Road&, Stray which) {
  switch (which) {
    case Stray::C3:
      return a_.LstrayC3Nh;
    case Stray::C4:
      return a_.LstrayC4Nh;
    default:
      return a_.LstrayNh;
  }
}

RoadRecord roadRecord(const Road& r) {
  const RoadPorts& p = r.ports;
  RoadRecord a;
  a.omega = p.omega;
  a.loadRs = p.load.Rs;
  a.loadXs = p.load.Xs;
  a.loadRp = p.load.Rp;
  a.loadXp = p.load.Xp;
  a.devRs = p.device.Rs;
  a.devXs = p.device.Xs;
  a.devRp = p.device.Rp;
  a.devXp = p.device.Xp;
  a.Qrl = p.Qrl;
  a.Qd = p.Qd;
  a.wantC3 = r.device.c3Used;
  a.CtPf = r.CtPf;
  a.designQPath = r.network == 'c' && r.c.designQPath;
  a.LstrayNh = r.LstrayNh;
  a.LstrayC3Nh = r.LstrayC3Nh;
  a.LstrayC4Nh = r.LstrayC4Nh;
  a.workingQ = r.workingQ;
  return a;
}

RoadPorts portsOf(const RoadRecord& a) {
  return {a.omega,
          {a.loadRs, a.loadXs, a.loadRp, a.loadXp},
          {a.devRs, a.devXs, a.devRp, a.devXp},
          a.Qrl,
          a.Qd};
}

RoadAnswers answersOf(const RoadRecord& a) {
  RoadAnswers r;
  r.wantC3 = a.wantC3;
  r.workingQ = a.workingQ;
  r.CtPf = a.CtPf;
  r.LstrayNh = a.LstrayNh;
  r.LstrayC3Nh = a.LstrayC3Nh;
  r.LstrayC4Nh = a.LstrayC4Nh;
  return r;
}

std::vector<RecordPart> roadParts(const Road& r) {
  const NetworkDescription* d = describeNetwork(r.ladder.network, r.ladder.variant);
  if (d == nullptr || r.ladder.core.size() != d->elements.size()) return {};
  std::vector<RecordPart> parts;
  if (d->canCarryC4 && r.load.useC4) parts.push_back({"C4", r.ladder.c4});
  for (std::size_t k = 0; k < r.ladder.core.size(); ++k)
    parts.push_back({d->elements[k].name, r.ladder.core[k]});
  if (d->canCarryC3 && r.device.c3Used) parts.push_back({"C3", r.ladder.c3});
  return parts;
}

Road designRoad(char network, const RoadPorts& ports, const RoadAnswers& answers) {
  ScriptedRoad script(answers);
  return runRoad(network, ports, script);
}

namespace {

using Stray = RoadDialogue::Stray;

constexpr std::string_view kNegative = "Not Possible! (R<=0) Negative Resistance !";

bool positive(std::initializer_list<double> resistances) {
  for (double r : resistances)
    if (!(r > 0)) return false;
  return true;
}

// One road being walked: its ports, its dialogue and the road so far.
struct Walk {
  const RoadPorts& p;
  RoadDialogue& io;
  Road r;

  double omega() const { return p.omega; }
  void report(RoadStep step) { io.report(step, r); }

  // Ends the road: this network cannot be built for these ports. Returns
  // false for the caller to return at once.
  bool stop(std::string_view message) {
    r.built = false;
    r.impossible = message;
    io.impossible(r, message);
    return false;
  }

  // A fresh pass from the ports as given.
  void beginPass(char network) {
    const NetworkLadder none{network, 0, {}, {}, {}};
    r = Road{};
    r.network = network;
    r.ports = p;
    r.load = loadWithoutSetUp(p.load);
    r.loadMatched = p.load;
    r.device.port = r.device.matched = p.device;
    r.Qrl = p.Qrl;
    r.ladder = none;
  }

  // The load set-up: an inductive load is cancelled by C4 across it.
  bool loadStep() {
    if (!positive({p.load.Rs, p.load.Rp})) return stop(kNegative);
    r.load = setUpLoad(p.load.Rs, p.load.Xs, p.load.Rp, p.load.Xp, omega());
    r.loadMatched = loadAfterSetUp(r.load, p.load.Rp);
    r.Qrl = std::fabs(r.loadMatched.Xs / r.loadMatched.Rs);
    if (r.load.useC4) r.ladder.c4 = compensationCapacitor(r.load.C4, 0, omega());
    report(RoadStep::LoadSetUp);
    return true;
  }

  // The device compensation with C3, the Q figures taken against Rmatch,
  // the resistance the network matches the device to.
  bool deviceCompensation(double Rmatch) {
    const Port& d = p.device;
    if (!positive({d.Rs, d.Rp, Rmatch})) return stop(kNegative);
    r.device = deviceStep(d, false, omega());
    r.Qm = minimumQ(Rmatch, d.Rs);
    r.qd = std::fabs(d.Xs / d.Rs);
    report(RoadStep::DeviceStepBegins);
    r.c3Offered = d.Xp > 0;
    if (r.c3Offered && io.wantC3(r)) {
      r.device = deviceStep(d, true, omega());
      report(RoadStep::C3Decided);
      r.LstrayC3Nh = io.strayNh(r, Stray::C3);
      r.ladder.c3 = compensationCapacitor(r.device.C3, r.LstrayC3Nh, omega());
      report(RoadStep::C3Stray);
      const Port& c = r.device.matched;
      r.Qm = minimumQ(Rmatch, c.Rs);
      r.qd = std::fabs(c.Xs / c.Rs);
    } else {
      report(RoadStep::C3Decided);
    }
    report(RoadStep::DeviceCompensated);
    return true;
  }

  // The working Q, asked until it lies above Qm.
  bool workingQStep(double proposal) {
    for (;;) {
      r.workingQ = io.workingQ(r, proposal);
      if (r.workingQ > r.Qm) break;
      if (!io.askAgain(r, RoadAsk::WorkingQ)) return false;
    }
    report(RoadStep::WorkingQChosen);
    return true;
  }

  // The network's ladder is in r.ladder.core: its stray correction.
  void strayStep() {
    report(RoadStep::Designed);
    r.LstrayNh = io.strayNh(r, Stray::Network);
    r.ladder.core = withStray(r.ladder.core, r.LstrayNh, omega());
    report(RoadStep::StrayApplied);
  }

  // C4's block and, when it is in use, its stray inductance.
  void c4Step() {
    report(RoadStep::C4Shown);
    if (!r.load.useC4) return;
    r.LstrayC4Nh = io.strayNh(r, Stray::C4);
    r.ladder.c4 = compensationCapacitor(r.load.C4, r.LstrayC4Nh, omega());
    report(RoadStep::C4Stray);
  }

  // One variant step of network W from the load and device as they stand.
  bool wStep(int branch, const Port& load, double Rl) {
    const Port& d = r.device.matched;
    if (!positive({d.Rs, d.Rp, Rl, load.Rp})) return stop(kNegative);
    NetworkWInput in = networkWInput(branch, load, Rl, d);
    in.split = io.wSplit(r);
    r.ladder.network = 'w';
    r.ladder.variant = in.variant;
    r.built = in.variant != 0;
    if (!r.built) {
      r.ladder.core.clear();
      report(RoadStep::NoSolution);
      return true;
    }
    r.w = computeNetworkW(in);
    r.workingQ = r.w.workingQ;
    r.ladder.core = ladderW(r.w, omega());
    strayStep();
    return true;
  }
};

// A: load set-up (C4), device compensation (C3), the T, strays, C4's stray.
Road roadA(Walk& k) {
  for (;;) {
    k.beginPass('a');
    Road& r = k.r;
    k.report(RoadStep::PassBegins);
    if (!k.loadStep() || !k.deviceCompensation(r.load.Rl)) return r;
    if (!k.workingQStep(std::max({r.Qm, r.qd, r.Qrl}))) return r;
    const Port& d = r.device.matched;
    if (d.Rs >= r.load.Rl) {
      k.stop("Not Possible! (Rs>=Rl) Try Netw. C or D !");
      return r;
    }
    r.a = computeNetworkA({r.load.Rl, r.loadMatched.Xs, d.Rs, d.Xs, r.workingQ});
    r.ladder.core = ladderA(r.a, k.omega());
    k.strayStep();
    k.c4Step();
    r.built = true;
    k.report(RoadStep::PassDone);
    if (!k.io.anotherPass(r)) return r;
  }
}

// B: device compensation (C3), the network on the load's parallel form
// (its shunt capacitor sits across the load), strays.
Road roadB(Walk& k) {
  for (;;) {
    k.beginPass('b');
    Road& r = k.r;
    const Port& load = k.p.load;
    k.report(RoadStep::PassBegins);
    if (!k.deviceCompensation(load.Rp)) return r;
    if (!k.workingQStep(std::max({r.Qm, r.qd, r.Qrl}))) return r;
    const Port& d = r.device.matched;
    if (d.Rs >= load.Rp) {
      k.stop("Not Possible! (Rs>=Rl) Try Netw. C or D !");
      return r;
    }
    r.b = computeNetworkB({load.Rp, load.Xp, d.Rs, d.Xs, r.workingQ});
    r.ladder.core = ladderB(r.b, k.omega());
    k.strayStep();
    r.built = true;
    k.report(RoadStep::PassDone);
    if (!k.io.anotherPass(r)) return r;
  }
}

// C: load set-up (C4), then passes of Ct and, where the tank's own Q calls
// for it, the design Q; C4's stray at the end.
Road roadC(Walk& k) {
  k.beginPass('c');
  Road& r = k.r;
  const double w = k.omega();
  const Port& dev = k.p.device;
  k.report(RoadStep::PassBegins);
  if (!k.loadStep()) return r;
  k.report(RoadStep::NetworkBegins);
  if (dev.Rp <= r.load.Rl) {
    k.stop("Not Possible! (Rp<=Rl) Try Netw. A,B,D");
    return r;
  }
  if (!positive({r.load.Rl, k.p.load.Rp})) {
    k.stop(kNegative);
    return r;
  }
  for (;;) {
    const double Cd = -1 / (w * dev.Xp);
    // A Ct that exactly cancels an inductive device leaves the node without
    // a reactance to work with: refused.
    r.CtPf = k.io.tuningCtPf(r, Cd, false);
    while (tuningCapacitance(r.CtPf) + Cd == 0) {
      if (!k.io.askAgain(r, RoadAsk::TuningCt)) return r;
      r.CtPf = k.io.tuningCtPf(r, Cd, true);
    }
    NetworkCInput in{r.load.Rl, r.loadMatched.Xs,          k.p.load.Rp, r.loadMatched.Xp, dev.Rp,
                     dev.Xp,    tuningCapacitance(r.CtPf), r.Qrl};
    r.c = computeNetworkC(in, w);
    r.Qm = r.c.Qm;
    k.report(RoadStep::Figures);
    if (r.c.designQPath) {
      in.designQ = r.workingQ = k.io.designQ(r);
      r.c = computeNetworkC(in, w);
    } else {
      r.workingQ = r.c.workingQ;
    }
    if (r.c.computed) {
      r.ladder.core = ladderC(r.c);
      k.strayStep();
    } else {
      r.ladder.core.clear();  // nothing designed is left
      k.report(RoadStep::NoSolution);
    }
    r.built = r.c.computed && r.c.Ct > 0 && r.c.Cc > 0;
    k.report(RoadStep::PassDone);
    if (!k.io.anotherPass(r)) break;
  }
  k.c4Step();
  return r;
}

// D: the pi on the device's and the load's parallel forms (C2 sits across
// the load), no compensation.
Road roadD(Walk& k) {
  k.beginPass('d');
  Road& r = k.r;
  const Port &load = k.p.load, &dev = k.p.device;
  const double Rl = load.Rp;
  k.report(RoadStep::PassBegins);
  k.report(RoadStep::NetworkBegins);
  if (dev.Rp <= Rl) {
    k.stop("(Rd<Rl)Try Netw.A,B,C or Exchange(Rd=Rl,Rl=Rd)!");
    return r;
  }
  if (!positive({Rl})) {
    k.stop(kNegative);
    return r;
  }
  for (;;) {
    r.Qm = minimumQ(dev.Rp, Rl);
    if (!k.workingQStep(r.Qm)) return r;
    r.d = computeNetworkD({Rl, load.Xp, dev.Rp, dev.Xp, r.workingQ}, k.omega());
    r.ladder.core = ladderD(r.d);
    k.strayStep();
    r.built = true;
    k.report(RoadStep::PassDone);
    if (!k.io.anotherPass(r)) return r;
  }
}

// E: on the device's and the load's parallel forms (Ct sits across the
// load), no compensation.
Road roadE(Walk& k) {
  k.beginPass('e');
  Road& r = k.r;
  const Port &load = k.p.load, &dev = k.p.device;
  const double Rl = load.Rp;
  k.report(RoadStep::PassBegins);
  if (!positive({dev.Rp, Rl})) {
    k.stop(kNegative);
    return r;
  }
  for (;;) {
    r.Qm = minimumQ(dev.Rp, Rl);
    // Below this Q no L-section exists at all; the proposal includes it.
    const double Qexist = networkEMinimumQ(Rl, dev.Rp, dev.Xp);
    if (!k.workingQStep(std::max({r.Qm, k.p.Qd, r.Qrl, Qexist}))) return r;
    r.e = computeNetworkE({Rl, load.Xp, dev.Rp, dev.Xp, r.workingQ}, k.omega());
    r.built = r.e.possible;
    // Below m3 = 0 no values exist: the ladder stays empty.
    if (r.e.m3 < 0) {
      r.ladder.core.clear();
      k.report(RoadStep::Designed);
    } else {
      r.ladder.core = ladderE(r.e, k.omega());
      k.strayStep();
    }
    k.report(RoadStep::PassDone);
    if (!k.io.anotherPass(r)) return r;
  }
}

// W: the first variant step when the device resistance is the larger (after
// the load set-up), then, tested on the load as it then stands, the second
// when it is the smaller (after the device compensation). With equal
// resistances there is nothing for either to transform.
Road roadW(Walk& k) {
  k.beginPass('w');
  Road& r = k.r;
  Port load = k.p.load;
  double Rl = load.Rs;
  if (!(k.p.device.Rs > Rl) && !(k.p.device.Rs < Rl)) {
    k.stop("Not Possible! (Rd=Rl) Try Netw. C, D or E !");
    return r;
  }
  if (k.p.device.Rs > Rl) {
    r.branch = 1;
    k.report(RoadStep::PassBegins);
    if (!k.loadStep()) return r;
    load = r.loadMatched;
    Rl = r.load.Rl;
    if (!k.wStep(1, load, Rl)) return r;
    k.c4Step();
    k.report(RoadStep::PassDone);
  }
  if (k.p.device.Rs < Rl) {
    r.branch = 2;
    k.report(RoadStep::PassBegins);
    if (!k.deviceCompensation(Rl) || !k.wStep(2, load, Rl)) return r;
    k.report(RoadStep::PassDone);
  }
  return r;
}

}  // namespace

Road runRoad(char network, const RoadPorts& ports, RoadDialogue& dialogue) {
  Walk k{ports, dialogue, {}};
  switch (network) {
    case 'a':
      return roadA(k);
    case 'b':
      return roadB(k);
    case 'c':
      return roadC(k);
    case 'd':
      return roadD(k);
    case 'e':
      return roadE(k);
    case 'w':
      return roadW(k);
    default:
      return {};
  }
}

}  // namespace zv
