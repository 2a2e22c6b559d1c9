#include "report/report_capture.h"

namespace zv::report {

// The networks do not record their ladder yet: no network report.
std::optional<NetworkRecord> networkFrom(const Session&) { return std::nullopt; }

}  // namespace zv::report
