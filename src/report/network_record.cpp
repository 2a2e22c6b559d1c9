#include <cmath>

#include "networks/networks.h"
#include "report/report_capture.h"
#include "screen/panels.h"

namespace zv::report {

namespace {

// The names the result blocks give the elements, in ladder order from the
// load to the device.
std::vector<std::string> coreNames(char network, int variant) {
  switch (network) {
    case 'a':
      return {"Cc", "Ct", "L"};
    case 'b':
      return {"Ct", "Cc", "L"};
    case 'c':
      return {"Cc", "L", "Ct"};
    case 'd':
      return {"C2", "L", "C1"};
    case 'e':
      return {"Ct", "Cc", "L"};
    case 'w':
      return variant == 1 ? std::vector<std::string>{"L2", "C2", "L1", "C1"}
                          : std::vector<std::string>{"C2", "L2", "C1", "L1"};
    default:
      return {};
  }
}

// The network choice clears the recorded design, so the ladder is this
// design's. Every network also writes its result block into Panel14, which
// the design's screen set-up clears: a blank panel there means the record
// and the screen disagree, and no report is better than a wrong one.
bool resultBlockShown(const Screen& screen) {
  const PanelSpec& p = panelSpec(Panel::Panel14);
  for (int r = p.y1; r <= p.y2; ++r)
    for (int c = p.x1; c <= p.x2; ++c)
      if (screen.at(c, r).ch != ' ') return true;
  return false;
}

}  // namespace

std::optional<NetworkRecord> networkFrom(const Session& s) {
  const DesignState& st = s.st;
  const NetworkLadder& lad = st.ladder;
  if (lad.network == 0 || lad.network != st.networkKey || lad.core.empty() || !(st.frequency > 0) ||
      !(st.omega > 0))
    return std::nullopt;
  if (!resultBlockShown(s.screen)) return std::nullopt;
  const std::vector<LadderElement> full = lastNetworkLadder(st);
  NetworkRecord rec;
  rec.network = lad.network;
  rec.variant = lad.variant;
  // The networks designed with omega; evaluating at omega / 2 pi keeps
  // their match exact.
  rec.f0 = st.omega > 0 ? st.omega / 6.283185307179586 : st.frequency;
  rec.loadName = st.loadName;
  while (!rec.loadName.empty() && rec.loadName.back() == ' ') rec.loadName.pop_back();
  rec.devName = st.devName;
  rec.c4Used = full.size() > lad.core.size() && st.loadMark == "<=";
  rec.c3Used = full.size() > lad.core.size() + (rec.c4Used ? 1 : 0);
  // With a compensation capacitor in the ladder the state holds the
  // compensated side; the side as entered is the copy taken at acceptance.
  rec.loadUsed = {st.Rl, st.loadXs};
  rec.devUsed = {st.devRs, st.devXs};
  rec.loadEntered = rec.c4Used ? Complex(s.saved.Rl, s.saved.loadXs) : rec.loadUsed;
  rec.devEntered = rec.c3Used ? Complex(s.saved.devRs, s.saved.devXs) : rec.devUsed;
  // The measured load, while it is still the load the network matched.
  if (!st.loadMeasured.empty()) {
    Termination m;
    for (const MeasuredLoadPoint& p : st.loadMeasured)
      m.measured.emplace_back(p.frequency, p.gamma);
    if (m.measuredAt(rec.f0) &&
        std::abs(m.at(rec.f0) - rec.loadEntered) <= 1e-6 * std::abs(rec.loadEntered)) {
      rec.loadMeasured = std::move(m.measured);
      rec.loadFile = st.loadFile;
    }
  }
  rec.workingQ = st.workingQ;
  rec.Qm = st.Qm;
  std::vector<std::string> names = coreNames(lad.network, lad.variant);
  if (names.size() != lad.core.size()) {
    names.clear();
    for (std::size_t k = 0; k < lad.core.size(); ++k) names.push_back("X" + std::to_string(k + 1));
  }
  std::size_t k = 0;
  if (rec.c4Used) rec.parts.push_back({"C4", full[k++]});
  for (const std::string& name : names) rec.parts.push_back({name, full[k++]});
  if (rec.c3Used) rec.parts.push_back({"C3", full[k++]});
  if (st.realisation.valid) {
    const RealisationNote& note = st.realisation;
    // An unloaded Q the dialogue could not compute is no loss to sweep with.
    auto q = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    rec.realisation =
        RealisationRecord{note.kind,    note.figures, q(note.QuL),        q(note.QuCt),
                          q(note.QuL2), q(note.QuC2), note.reportFigures, note.remarks};
  }
  return rec;
}

}  // namespace zv::report
