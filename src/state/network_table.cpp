#include "state/network_table.h"

namespace zv {

const std::vector<NetworkDescription>& networkDescriptions() {
  using K = LadderElement;
  static const std::vector<NetworkDescription> table = {
      {'a', 0, {{"Cc", K::SeriesC}, {"Ct", K::ShuntC}, {"L", K::SeriesL}}, true, true},
      {'b', 0, {{"Ct", K::ShuntC}, {"Cc", K::SeriesC}, {"L", K::SeriesL}}, false, true},
      {'c', 0, {{"Cc", K::SeriesC}, {"L", K::ShuntL}, {"Ct", K::ShuntC}}, true, false, true},
      {'d', 0, {{"C2", K::ShuntC}, {"L", K::SeriesL}, {"C1", K::ShuntC}}, false, false},
      {'e', 0, {{"Ct", K::ShuntC}, {"Cc", K::SeriesC}, {"L", K::ShuntL}}, false, false},
      {'w',
       1,
       {{"L2", K::SeriesL}, {"C2", K::ShuntC}, {"L1", K::SeriesL}, {"C1", K::ShuntC}},
       true,
       true},
      {'w',
       2,
       {{"C2", K::ShuntC}, {"L2", K::SeriesL}, {"C1", K::ShuntC}, {"L1", K::SeriesL}},
       true,
       true},
  };
  return table;
}

const NetworkDescription* describeNetwork(char network, int variant) {
  for (const NetworkDescription& d : networkDescriptions())
    if (d.network == network && (network != 'w' || d.variant == variant)) return &d;
  return nullptr;
}

bool tapInsteadOfCc(char network) {
  const NetworkDescription* d = describeNetwork(network, 1);
  return d != nullptr && d->tapInsteadOfCc;
}

}  // namespace zv
