#include "networks/ladder.h"
#include "networks/networks.h"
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

}  // namespace zv
