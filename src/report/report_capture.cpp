#include "report/report_capture.h"

#include "report/json_record.h"
#include "report/touchstone_out.h"

namespace zv::report {

ReportInput reportInputFrom(const Session& s) {
  ReportInput in;
  in.amplifier = s.st.record.amplifier;
  in.network = networkFrom(s);
  return in;
}

std::optional<ReportFiles> designReportFiles(const Session& s, const std::string& stem,
                                             const std::string& screenPre) {
  const ReportInput in = reportInputFrom(s);
  if (!in.network && !in.amplifier) return std::nullopt;
  ReportFiles files;
  // The network's sweep once for the page, the Touchstone file and the record.
  const std::optional<Sweep> sweep =
      in.network ? std::optional<Sweep>(reportSweep(*in.network)) : std::nullopt;
  const Sweep* sw = sweep ? &*sweep : nullptr;
  files.html = reportHtml(in, stem, screenPre, sw);
  if (in.network) {
    files.netlist = networkNetlist(*in.network, stem, sw);
    files.touchstone = networkTouchstone(*in.network, stem, sw);
  } else if (in.amplifier && in.amplifier->lMatch) {
    files.netlist = lMatchNetlist(*in.amplifier->lMatch, stem);
  }
  files.record = designRecordJson(in, stem, sw);
  return files;
}

}  // namespace zv::report
