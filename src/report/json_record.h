// The design record as data beside the report page: one JSON object with SI
// units in its key names (docs/design-record.schema.json describes it), the
// numbers unrounded (the shortest text that reads back as the same double).
#pragma once

#include <string>

#include "report/design_report.h"

namespace zv::report {

std::string designRecordJson(const BuiltReport& in, const std::string& title);

// The record of a design that was refused, in the same form: the frequency,
// the network asked for (none for the amplifier designer) and the dialogue's
// message; for a working Q refused, the least working Q the screen proposes.
struct RefusedDesign {
  double frequencyHz = 0;  // as typed, as a design's record gives it
  char network = 0;        // 'a' .. 'e', 'w'; 0: the amplifier designer's
  std::string comment;
  std::string error;
  double minimumWorkingQ = 0;  // 0: none shown
};
std::string refusedRecordJson(const RefusedDesign& in, const std::string& title);

}  // namespace zv::report
