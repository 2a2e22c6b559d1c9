#include "state/design_state.h"

#include <cmath>

#include "screen/format.h"
#include "state/constants.h"

namespace zv {

WorkingFrequency workingFrequency(double hz) { return {hz, kProgramTwoPi * hz, 299776000 / hz}; }

std::complex<double> asTyped(const std::optional<TypedPort>& t, std::complex<double> z) {
  if (t && t->entered == z) return t->typed;
  if (std::fabs(z.imag()) <= kTypedZero) z.imag(0);
  return z;
}

DesignPorts portsOf(const DesignState& st) {
  return {st.devRs,  st.devXs,  st.devRp,  st.devXp,  st.Rl,
          st.loadRs, st.loadXs, st.loadXp, st.c4Used, st.c3Used};
}

void putPorts(DesignState& st, const DesignPorts& p) {
  st.devRs = p.devRs;
  st.devXs = p.devXs;
  st.devRp = p.devRp;
  st.devXp = p.devXp;
  st.Rl = p.Rl;
  st.loadRs = p.loadRs;
  st.loadXs = p.loadXs;
  st.loadXp = p.loadXp;
  st.c4Used = p.c4Used;
  st.c3Used = p.c3Used;
}

std::string impedanceLineText(const DesignState& st) {
  // Seven characters a figure at most, so that the row stays under its
  // schematic whatever the load and device.
  const char* loadMark = st.c4Used ? "<=" : "  ";
  const char* compMark = st.c4Used || st.c3Used ? "COMP" : "    ";
  const char* devMark = st.c3Used ? "=>" : "  ";
  return fitted(st.Rl, 6, 1, 7) + "+j" + fitted(st.loadXs, 6, 1, 7) + " " + loadMark + compMark +
         devMark + fitted(st.devRs, 6, 1, 7) + "+j" + fitted(st.devXs, 6, 1, 7);
}

}  // namespace zv
