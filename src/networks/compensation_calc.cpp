// The compensation capacitors C3 and C4 and the stray-inductance correction.
#include "networks/compensation_calc.h"

#include <cmath>

#include "state/network_table.h"

namespace zv {

double strayCorrected(double Cnom, double LstrayNh, double omega) {
  if (!std::isfinite(Cnom)) return Cnom;  // a short stays a short
  return Cnom / (omega * omega * LstrayNh * 1e-09 * Cnom + 1);
}

LoadSetUp setUpLoad(double loadRs, double loadXs, double loadRp, double loadXp, double omega) {
  LoadSetUp r{false, 0, loadRs, loadRs, loadXs, loadXp, std::fabs(loadXs / loadRs)};
  if (loadXp > 0) {
    r.useC4 = true;
    r.C4 = 1 / (omega * loadXp);
    r.loadXp = 1000000;
    r.loadXs = 0.000001;
    r.loadRs = loadRp;
    r.Rl = loadRp;
    r.Qrl = std::fabs(r.loadXs / r.loadRs);
  }
  return r;
}

DeviceCompensation compensateWithC3(double devRp, double devXp, double omega) {
  return {1 / (omega * devXp), devRp, -1e-12, -1e12};
}

LadderElement capacitorOf(LadderElement::Kind kind, double X, double omega) {
  return {kind, 1 / (omega * X), 0};
}

std::vector<LadderElement> ladderOf(
    char network, int variant,
    const std::function<LadderElement(std::string_view name, LadderElement::Kind kind)>& element) {
  std::vector<LadderElement> out;
  if (const NetworkDescription* d = describeNetwork(network, variant))
    for (const NetworkElement& e : d->elements) out.push_back(element(e.name, e.kind));
  return out;
}

LadderElement inductorOf(LadderElement::Kind kind, double X, double omega) {
  return {kind, X / omega, 0};
}

std::vector<LadderElement> withStray(std::vector<LadderElement> ladder, double LstrayNh,
                                     double omega) {
  if (LstrayNh <= 0) return ladder;
  for (LadderElement& e : ladder) {
    if (e.kind != LadderElement::SeriesC && e.kind != LadderElement::ShuntC) continue;
    if (!std::isfinite(e.value)) continue;  // a short stays a short
    e.value = strayCorrected(e.value, LstrayNh, omega);
    e.strayH = LstrayNh * 1e-09;
  }
  return ladder;
}

}  // namespace zv
