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
  files.html = reportHtml(in, stem, screenPre);
  if (in.network) {
    files.netlist = networkNetlist(*in.network, stem);
    files.touchstone = networkTouchstone(*in.network, stem);
  } else if (in.amplifier && in.amplifier->lMatch) {
    files.netlist = lMatchNetlist(*in.amplifier->lMatch, stem);
  }
  files.record = designRecordJson(in, stem);
  return files;
}

}  // namespace zv::report
