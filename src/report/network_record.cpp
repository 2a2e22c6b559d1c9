#include <cmath>

#include "report/report_capture.h"

namespace zv::report {

std::optional<NetworkRecord> networkFrom(const Session& s) {
  const DesignState& st = s.st;
  if (!st.record.network) return std::nullopt;
  NetworkRecord rec = *st.record.network;
  rec.reportPowerW = st.powerOptionW > 0 ? st.powerOptionW : st.tubePoutW > 0 ? st.tubePoutW : 100;
  if (st.toleranceOptionPercent > 0) rec.tolerancePercent = st.toleranceOptionPercent;
  // The measured load only while it is still the load the network matched.
  if (!rec.loadMeasured.empty()) {
    Termination m;
    m.measured = rec.loadMeasured;
    if (!m.measuredAt(rec.f0) ||
        !(std::abs(m.at(rec.f0) - rec.loadEntered) <= 1e-6 * std::abs(rec.loadEntered))) {
      rec.loadMeasured.clear();
      rec.loadFile.clear();
    }
  }
  if (st.realisation.valid) {
    const RealisationNote& note = st.realisation;
    // An unloaded Q the dialogue could not compute is no loss to sweep with.
    auto q = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    rec.realisation = RealisationRecord{
        note.kind,    note.figures,       q(note.QuL),  q(note.QuCt), q(note.QuL2),
        q(note.QuC2), note.reportFigures, note.remarks, note.coil,    note.coil2};
  }
  return rec;
}

}  // namespace zv::report
