// A scripted session standing where the realisation step begins: 100 MHz,
// working Q 10, a device of 200 ohm parallel resistance and a 50 ohm load,
// the shipped bandwidth tables, as a network would leave them.
#pragma once

#include <string>
#include <vector>

#include "control/data_tables.h"
#include "test_support.h"

namespace zv::test {

struct ResonatorSession : ScriptedSession {
  explicit ResonatorSession(std::string script, char network = 'a')
      : ScriptedSession(std::move(script)) {
    DesignState& st = s.st;
    st.freq.hz = 100e6;
    st.freq.omega = 6.283185307 * st.freq.hz;
    st.freq.wavelength = 299776000 / st.freq.hz;
    st.workingQ = 10;
    st.devRp = 200;
    st.Rl = 50;
    st.networkKey = network;
    st.tableQ = modelTableQ();
    st.tableH = modelTableH();
  }
  // Rows first..last of a panel, trailing blanks trimmed.
  std::vector<std::string> rows(Panel p, int first, int last) const {
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r) out.push_back(panelRow(p, r));
    return out;
  }
  // Nothing on screen that a non-finite number could have become.
  bool showsOnlyNumbers() const {
    const std::string all = s.screen.text();
    return all.find('?') == std::string::npos && all.find("nan") == std::string::npos &&
           all.find("inf") == std::string::npos;
  }
};

using Rows = std::vector<std::string>;

}  // namespace zv::test
