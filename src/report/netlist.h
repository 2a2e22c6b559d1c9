// The netlists a print-screen writes for a circuit simulator: the network
// as built, and the amplifier's L-match sections.
#pragma once

#include <string>

#include "report/built_circuit.h"

namespace zv::report {

// A netlist of the network for a circuit simulator in batch mode: the source
// carries the device impedance, the load its impedance at f0 (each in the
// model of its entry's form, as the built circuit has it, and so commented),
// the return loss and insertion loss at the device port at f0 itself (rl_f0,
// il_f0), and an AC sweep of both over the report's span, printed.
std::string networkNetlist(const BuiltCircuit& c, const std::string& title);

// A netlist of the amplifier's L-match sections, each fed from R0 and
// terminated in its transistor port's impedance at f0, measuring the return
// loss at the R0 side (rl_in_f0, rl_out_f0).
std::string lMatchNetlist(const LMatchRecord& m, const std::string& title);

}  // namespace zv::report
