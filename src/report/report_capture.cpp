#include "report/report_capture.h"

#include "report/json_record.h"
#include "report/netlist.h"
#include "report/network_record.h"
#include "report/touchstone_out.h"

namespace zv::report {

ReportInput reportInputFrom(const Session& s) {
  ReportInput in;
  in.amplifier = s.st.record.amplifier;
  in.network = networkFrom(s);
  // What the user has typed at the print pause is the capture's comment.
  if (s.printPause) in.comment = s.typing;
  return in;
}

std::optional<ReportFiles> designReportFiles(const Session& s, const std::string& stem,
                                             const std::string& screenPre) {
  const ReportInput in = reportInputFrom(s);
  if (!in.network && !in.amplifier) return std::nullopt;
  // The design built once for every file.
  const BuiltReport built = buildReport(in);
  ReportFiles files;
  files.html = reportHtml(built, stem, screenPre);
  if (built.network) {
    files.netlist = networkNetlist(*built.network, stem);
    files.touchstone = networkTouchstone(*built.network, stem);
  } else if (in.amplifier && in.amplifier->lMatch) {
    files.netlist = lMatchNetlist(*in.amplifier->lMatch, stem);
  }
  files.record = designRecordJson(built, stem);
  return files;
}

}  // namespace zv::report
