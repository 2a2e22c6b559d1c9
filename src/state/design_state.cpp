#include "state/design_state.h"

#include "screen/format.h"

namespace zv {

void saveDesign(const DesignState& st, SavedDesign& saved) {
  saved.devRs = st.devRs;
  saved.devXs = st.devXs;
  saved.devRp = st.devRp;
  saved.devXp = st.devXp;
  saved.Rl = st.Rl;
  saved.loadXs = st.loadXs;
  saved.loadXp = st.loadXp;
  saved.compMark = st.compMark;
  saved.loadMark = st.loadMark;
  saved.devMark = st.devMark;
}

void restoreDesign(DesignState& st, const SavedDesign& saved) {
  st.devRs = saved.devRs;
  st.devXs = saved.devXs;
  st.devRp = saved.devRp;
  st.devXp = saved.devXp;
  st.Rl = saved.Rl;
  st.loadXs = saved.loadXs;
  st.loadXp = saved.loadXp;
  st.compMark = saved.compMark;
  st.loadMark = saved.loadMark;
  st.devMark = saved.devMark;
}

std::string impedanceLineText(const DesignState& st) {
  // Seven characters a figure at most, so that the row stays under its
  // schematic whatever the load and device.
  return fitted(st.Rl, 6, 1, 7) + "+j" + fitted(st.loadXs, 6, 1, 7) + " " + st.loadMark +
         st.compMark + st.devMark + fitted(st.devRs, 6, 1, 7) + "+j" + fitted(st.devXs, 6, 1, 7);
}

}  // namespace zv
