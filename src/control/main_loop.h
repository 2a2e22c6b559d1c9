// The program's single thread of control: start-up, entry, design cycle.
#pragma once

#include <string>
#include <vector>

#include "state/session.h"

namespace zv {

// Runs the program from the black screen to its end and returns the exit
// code (0 at every regular end). The data tables are looked for in
// `dataDirs`, in order. Throws DataFileError when a table cannot be read and
// InputExhausted when the keys run out.
int runProgram(Session& s, const std::vector<std::string>& dataDirs);

// The steps of the run between the entries and a network's road, for a
// design made without the dialogue: the load accepted (Rl and Qrl from it),
// the device accepted (Qd, the ports each network choice starts from), and
// a new design begun (what the last one recorded no longer stands).
void loadAccepted(DesignState& st);
void deviceAccepted(Session& s);
void newDesign(DesignState& st);
// The realisation menu of the network just designed (st.networkKey), as the
// run asks it after the design.
void realiseNetwork(Session& s);
// The device entry as the run asks it, the amplifier designer of a two-port
// device included, until the device is accepted.
void enterDevice(Session& s);

// The three-quarter-wave set-up of the device fields: devXs := -netX4 (a
// netX4 of 0 stays +0), devRs := Rl, and the parallel form from them.
void applyThreeQuarterWave(DesignState& st);

}  // namespace zv
