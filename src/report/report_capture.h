// What a print-screen adds when the screen holds a design's results: the
// design report in place of the plain screen page, the netlist, the network
// as a Touchstone file and the design record as JSON.
#pragma once

#include <optional>
#include <string>

#include "report/design_report.h"
#include "state/session.h"

namespace zv::report {

// The design the session's screen shows results of, as the design record
// holds it: a network's results or the amplifier designer's figures. Empty
// when there is none.
ReportInput reportInputFrom(const Session& s);

struct ReportFiles {
  std::string html;
  std::string netlist;     // the network's, else the amplifier's L-match; may be empty
  std::string touchstone;  // the network's S-parameters; empty as the netlist
  std::string record;      // the design record as JSON
};

// The report page and netlist for a capture named `stem`, or no value when
// the screen holds no design.
std::optional<ReportFiles> designReportFiles(const Session& s, const std::string& stem,
                                             const std::string& screenPre);

}  // namespace zv::report
