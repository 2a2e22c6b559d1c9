// The network a road designed, kept as the design state and the record
// hold it.
#include "networks/network_ladder.h"

#include "networks/ladder.h"
#include "state/constants.h"
#include "state/network_table.h"

namespace zv {

namespace {

// Whether this design used C4 and C3: the topology must carry them, and the
// state says they are in use.
bool usesC4(const DesignState& st, const NetworkDescription* d) {
  return d != nullptr && d->canCarryC4 && st.c4Used;
}
bool usesC3(const DesignState& st, const NetworkDescription* d) {
  return d != nullptr && d->canCarryC3 && st.c3Used;
}

}  // namespace

std::vector<LadderElement> lastNetworkLadder(const DesignState& st) {
  const NetworkLadder& rec = st.ladder;
  const NetworkDescription* d = describeNetwork(rec.network, rec.variant);
  return fullLadder(rec, usesC4(st, d), usesC3(st, d));
}

void recordNetwork(DesignState& st, const DesignPorts& saved) {
  const NetworkLadder& lad = st.ladder;
  const NetworkDescription* d = describeNetwork(lad.network, lad.variant);
  st.record.network.reset();
  if (d == nullptr || lad.core.size() != d->elements.size() || !(st.freq.omega > 0)) return;
  NetworkRecord rec;
  rec.network = lad.network;
  rec.variant = lad.variant;
  // The networks are designed with omega; evaluating at omega / 2 pi keeps
  // their match exact.
  rec.f0 = st.freq.omega / kTwoPi;
  rec.fTyped = st.freq.hz;
  rec.loadName = st.loadName;
  while (!rec.loadName.empty() && rec.loadName.back() == ' ') rec.loadName.pop_back();
  rec.devName = st.devName;
  rec.c4Used = usesC4(st, d);
  rec.c3Used = usesC3(st, d);
  rec.loadParallel = st.loadParallelEntry;
  rec.devParallel = st.devParallelEntry;
  // With a compensation capacitor in the ladder the state holds the
  // compensated side; the side as entered is the copy taken at acceptance.
  // Each is stated as typed: the stand-ins for typed zeros and the markers
  // of a compensated side's "no reactance" are the dialogue's, not the
  // user's (their share of the match is below 1e-8 in Gamma).
  const std::complex<double> load(st.Rl, st.loadXs), dev(st.devRs, st.devXs);
  rec.loadEntered =
      asTyped(st.loadTyped, rec.c4Used ? std::complex<double>(saved.Rl, saved.loadXs) : load);
  rec.devEntered =
      asTyped(st.devTyped, rec.c3Used ? std::complex<double>(saved.devRs, saved.devXs) : dev);
  rec.loadUsed = rec.c4Used ? asTyped(std::nullopt, load) : rec.loadEntered;
  rec.devUsed = rec.c3Used ? asTyped(std::nullopt, dev) : rec.devEntered;
  // A load measured from a file goes with the design; the report uses it
  // while its value at f0 is the load the network matched.
  for (const MeasuredLoadPoint& p : st.loadMeasured)
    rec.loadMeasured.emplace_back(p.frequency, p.gamma);
  rec.loadFile = st.loadFile;
  rec.workingQ = st.workingQ;
  rec.Qm = st.Qm;
  if (rec.c4Used) rec.parts.push_back({"C4", lad.c4});
  for (std::size_t k = 0; k < lad.core.size(); ++k)
    rec.parts.push_back({d->elements[k].name, lad.core[k]});
  if (rec.c3Used) rec.parts.push_back({"C3", lad.c3});
  st.record.network = std::move(rec);
}

namespace {

// The design record of the road's results, with the road's start and
// answers for the report to run it again.
void recordRoad(DesignState& st, const DesignPorts& saved, const Road& r) {
  recordNetwork(st, saved);
  if (st.record.network) st.record.network->road = roadRecord(r);
}

}  // namespace

void keepRoadStep(DesignState& st, const DesignPorts& saved, RoadStep step, const Road& r) {
  const double w = r.ports.omega;
  // The state's ladder takes each piece as its step settles it: the
  // compensation capacitors at their steps, the network with its values.
  switch (step) {
    case RoadStep::LoadSetUp:
    case RoadStep::C4Stray:
      st.ladder.c4 = r.ladder.c4;
      break;
    case RoadStep::C3Stray:
      st.ladder.c3 = r.ladder.c3;
      break;
    case RoadStep::Designed:
    case RoadStep::NoSolution:
    case RoadStep::StrayApplied:
    case RoadStep::PassDone:
      st.ladder.network = r.ladder.network;
      st.ladder.variant = r.ladder.variant;
      st.ladder.core = r.ladder.core;
      break;
    default:
      break;
  }
  switch (step) {
    case RoadStep::LoadSetUp: {
      const LoadSetUp& ls = r.load;
      st.Qrl = r.Qrl;
      st.Rl = ls.Rl;
      if (ls.useC4) {
        st.loadXp = ls.loadXp;
        st.loadXs = ls.loadXs;
        st.loadRs = ls.loadRs;
      }
      st.c4Used = ls.useC4;
      break;
    }
    case RoadStep::C3Decided:
      st.c3Used = r.c3Offered && r.device.c3Used;
      if (st.c3Used) {
        st.devXp = r.device.port.Xp;
        st.devXs = r.device.port.Xs;
        st.devRs = r.device.port.Rs;
      }
      break;
    case RoadStep::DeviceCompensated:
      st.Qm = r.Qm;
      break;
    case RoadStep::WorkingQChosen:
      // D and E take their least working Q only here.
      st.Qm = r.Qm;
      st.workingQ = r.workingQ;
      break;
    case RoadStep::Figures:
      st.Qm = r.c.Qm;
      st.netCE1 = r.c.Xtot;
      st.netCE2 = r.c.netCE2;
      break;
    case RoadStep::Designed:
      // A new result block: the last results no longer stand, and with
      // them the design record's network.
      st.record.network.reset();
      st.workingQ = r.workingQ;
      switch (r.network) {
        case 'a':
        case 'b': {
          const double x1 = r.network == 'a' ? r.a.netX1 : r.b.netX1;
          const double x2 = r.network == 'a' ? r.a.netX2 : r.b.netX2;
          st.netX1 = x1;
          st.netX2 = x2;
          st.netX3 = r.network == 'a' ? r.a.netX3 : r.b.netX3;
          st.netX4 = r.network == 'a' ? r.a.netX4 : r.b.netX4;
          st.L1 = x1 / w;
          st.L2 = x2 / w;
          st.L = st.L1 + st.L2;
          break;
        }
        case 'c':
          st.netCE2 = r.c.netCE2;
          st.L = r.c.L;
          break;
        case 'd':
          st.netX3 = r.d.netX3;
          st.netX4 = r.d.netX4;
          st.netDLine = r.d.netDLine;
          st.L = r.d.L;
          break;
        case 'e':
          st.netCE1 = -st.devXp;
          st.L = r.e.L;
          st.netCE2 = r.e.netCE2;
          break;
        case 'w':
          st.netX1 = r.w.netX1;
          st.netX2 = r.w.netX2;
          st.netX3 = r.w.netX3;
          st.netX4 = r.w.netX4;
          st.L1 = r.w.netX1 / w;
          st.L2 = r.w.netX3 / w;
          break;
        default:
          break;
      }
      break;
    case RoadStep::C4Stray:
      // Network C asks C4's stray after its last pass: the design now has
      // C4 as corrected.
      if (r.network == 'c') recordRoad(st, saved, r);
      break;
    case RoadStep::PassDone:
      // The results on screen are the design now, whatever is asked next.
      recordRoad(st, saved, r);
      break;
    default:
      break;
  }
}

}  // namespace zv
