#include "networks/ladder.h"
#include "networks/networks.h"

namespace zv {

std::vector<LadderElement> lastNetworkLadder(const DesignState& st) {
  const NetworkLadder& rec = st.ladder;
  // Which compensation capacitors the topology has, and whether this design
  // used them (the markers say so while the design's values stand).
  const bool hasC4 = rec.network == 'a' || rec.network == 'c' || rec.network == 'w';
  const bool hasC3 = rec.network == 'a' || rec.network == 'b' || rec.network == 'w';
  return fullLadder(rec, hasC4 && st.loadMark == "<=", hasC3 && st.devMark == "=>");
}

}  // namespace zv
