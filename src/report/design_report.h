// The design report a print-screen writes beside the screen: the design
// record, the frequency sweep, the Smith chart and the standard part values
// of the network on screen (or the amplifier designer's figures), as one
// self-contained HTML page, and the network as a circuit netlist.
#pragma once

#include <string>

#include "report/built_circuit.h"

namespace zv::report {

// Value with an SI prefix and four significant digits ("47.75 nH").
std::string engineering(double value, const std::string& unit);

// The whole HTML page. `screenPre` is the screen as a <pre> element.
std::string reportHtml(const BuiltReport& in, const std::string& title,
                       const std::string& screenPre);

}  // namespace zv::report
