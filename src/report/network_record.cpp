#include "report/network_record.h"

#include <cmath>

#include "report/report_capture.h"

namespace zv::report {

std::optional<NetworkRecord> networkFrom(const Session& s) {
  const DesignState& st = s.st;
  if (!st.record.network) return std::nullopt;
  NetworkRecord rec = *st.record.network;
  rec.reportPowerW = st.powerOptionW > 0 ? st.powerOptionW : st.tubePoutW > 0 ? st.tubePoutW : 100;
  if (st.toleranceOptionPercent > 0) rec.tolerancePercent = st.toleranceOptionPercent;
  rec.bandLoHz = st.bandOptionLoHz;
  rec.bandHiHz = st.bandOptionHiHz;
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
  if (st.realisation) {
    // An unloaded Q the dialogue could not compute is no loss to sweep with.
    RealisationRecord& r = rec.realisation.emplace(*st.realisation);
    for (double* q : {&r.QuL, &r.QuCt, &r.QuL2, &r.QuC2})
      if (!(std::isfinite(*q) && *q > 0)) *q = 0;
  }
  return rec;
}

}  // namespace zv::report
