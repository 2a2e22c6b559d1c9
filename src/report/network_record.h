// The network on screen as the design record holds it, for the report.
#pragma once

#include <optional>

#include "report/built_circuit.h"
#include "state/session.h"

namespace zv::report {

// The network half of the design on screen (reportInputFrom), with the
// realisation's figures where one is shown.
std::optional<NetworkRecord> networkFrom(const Session& s);

}  // namespace zv::report
