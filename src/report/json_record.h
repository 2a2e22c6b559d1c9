// The design record as data beside the report page: one JSON object with SI
// units in its key names (docs/design-record.schema.json describes it), the
// numbers unrounded (the shortest text that reads back as the same double).
#pragma once

#include <string>

#include "report/design_report.h"

namespace zv::report {

std::string designRecordJson(const BuiltReport& in, const std::string& title);

}  // namespace zv::report
