// The working Q that matches best across a band: the network's own road run
// again from the design's start with one answer changed, each design scored
// by its worst return loss across the band.
#include "report/best_q.h"

#include <algorithm>
#include <cmath>

#include "networks/network_roads.h"
#include "report/golden_section.h"
#include "state/constants.h"

namespace zv::report {

namespace {

constexpr int kGridPoints = 40;  // the even grid over the searched range
constexpr int kRefined = 3;      // the best local maxima of the grid refined
constexpr int kGoldenSteps = 18;

// The scripted answers, noting what the road proposes along the way.
class ProbeRoad final : public ScriptedRoad {
 public:
  using ScriptedRoad::ScriptedRoad;
  double workingQ(const Road& r, double proposal) override {
    proposal_ = proposal;
    return ScriptedRoad::workingQ(r, proposal);
  }
  double designQ(const Road& r) override {
    proposal_ = r.c.minDesignQ;
    return ScriptedRoad::designQ(r);
  }
  double tuningCtPf(const Road& r, double Cd, bool again) override {
    cd_ = Cd;
    return ScriptedRoad::tuningCtPf(r, Cd, again);
  }
  double proposal_ = 0, cd_ = 0;
};

bool sameValue(double a, double b) {
  return a == b || std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

bool sameParts(const std::vector<Part>& a, const std::vector<RecordPart>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].name != b[k].name || a[k].e.kind != b[k].e.kind ||
        !sameValue(a[k].e.value, b[k].e.value) || !sameValue(a[k].e.strayH, b[k].e.strayH))
      return false;
  return true;
}

Road runWith(const NetworkRecord& rec, const RoadAnswers& answers) {
  return designRoad(rec.network, portsOf(rec.road), answers);
}

}  // namespace

std::optional<QSearch> qSearchFor(const NetworkRecord& rec, double f1, double f2,
                                  std::string& missing) {
  const RoadRecord& a = rec.road;
  if (!(a.omega > 0)) {
    missing = "the design's steps were not recorded";
    return std::nullopt;
  }
  ProbeRoad probe(answersOf(a));
  const Road r = runRoad(rec.network, portsOf(a), probe);
  // The screen records what it shows, a design with a part of the wrong
  // sign too (built as the other kind): the ladder is what must agree.
  if (!sameParts(roadParts(r), rec.parts)) {
    missing = "its steps, run again with the design's answers, do not give the design";
    return std::nullopt;
  }
  QSearch s;
  const double f0 = a.omega / kTwoPi;
  // A Q well above the band's own (f0 over its width) only narrows the match.
  const double bandQ = f2 > f1 ? 2 * f0 / (f2 - f1) : 10;
  // From the least (or the design's own, where it is lower) to beyond the
  // band's Q, the proposal and the design's own.
  auto qRange = [&](double least, double own) {
    s.lo = own > 0 ? std::min(least, own) : least;
    s.hi = std::max({4 * s.screenMinimumQ, bandQ, 1.25 * own, 10 * least});
  };
  switch (rec.network) {
    case 'w':
      s.answer = SearchedAnswer::WSplit;
      s.logScale = false;
      s.lo = 0.02;
      s.hi = 0.98;
      s.own = 0.5;
      s.screenMinimumQ = r.workingQ;
      break;
    case 'c':
      if (a.designQPath) {
        s.answer = SearchedAnswer::DesignQ;
        s.own = a.workingQ;
        s.screenMinimumQ = probe.proposal_;
        qRange(std::max(probe.proposal_, 1e-3) / 20, a.workingQ);
      } else {
        // The plain path holds while Qm^2 > Qdc = Rp w |Ct + Cd|: Ct within
        // Qm^2 / (Rp w) of -Cd, and at least the 0 pF that can be typed.
        s.answer = SearchedAnswer::TuningCt;
        s.logScale = false;
        s.own = a.CtPf;
        s.screenMinimumQ = r.c.Qm;
        const double k = r.c.Qm * r.c.Qm / (a.devRp * a.omega);
        const double lo = std::max(0.0, (-probe.cd_ - k) * 1e12 - 0.001);
        const double hi = (-probe.cd_ + k) * 1e12 - 0.001;
        s.lo = lo + 1e-6 * (hi - lo);
        s.hi = hi - 1e-6 * (hi - lo);
      }
      break;
    default:
      s.answer = SearchedAnswer::WorkingQ;
      s.own = a.workingQ;
      s.screenMinimumQ = probe.proposal_;
      s.roadLeastQ = r.Qm;
      qRange(std::max({r.Qm * (1 + 1e-6), 1e-3 * probe.proposal_, 1e-3}), a.workingQ);
      break;
  }
  if (!(s.hi > s.lo) || !std::isfinite(s.hi)) {
    missing = "the design leaves no answer to vary";
    return std::nullopt;
  }
  return s;
}

std::optional<DesignAtAnswer> designAtAnswer(const NetworkRecord& rec, const QSearch& s, double x) {
  RoadAnswers answers = answersOf(rec.road);
  switch (s.answer) {
    case SearchedAnswer::WorkingQ:
    case SearchedAnswer::DesignQ:
      answers.workingQ = x;
      break;
    case SearchedAnswer::TuningCt:
      answers.CtPf = x;
      break;
    case SearchedAnswer::WSplit:
      answers.wSplit = x;
      break;
  }
  // Only what the road itself calls built: every value exists and has its
  // sign (the screen says "Working Q Too Low" of the rest).
  const Road r = runWith(rec, answers);
  if (!r.built || !std::isfinite(r.workingQ)) return std::nullopt;
  if (rec.network == 'c' && r.c.designQPath != rec.road.designQPath) return std::nullopt;
  DesignAtAnswer d;
  d.q = r.workingQ;
  d.wMiddleOhm = rec.network == 'w' ? r.w.Rm : 0;
  d.parts = roadParts(r);
  if (d.parts.empty()) return std::nullopt;
  return d;
}

std::optional<BestQ> bestWorkingQ(const NetworkRecord& rec, const Termination& load,
                                  const Termination& device, double f1, double f2, double f0,
                                  std::string& missing) {
  const std::optional<QSearch> search = qSearchFor(rec, f1, f2, missing);
  if (!search) return std::nullopt;
  const QSearch& s = *search;
  // The search runs in u: log x for a Q, x itself for Ct and W's split.
  auto toX = [&](double u) { return s.logScale ? std::exp(u) : u; };
  const double uLo = s.logScale ? std::log(s.lo) : s.lo;
  const double uHi = s.logScale ? std::log(s.hi) : s.hi;
  int runs = 0;
  std::optional<BestQ> best;
  auto score = [&](double u) -> double {
    ++runs;
    const double x = toX(u);
    const std::optional<DesignAtAnswer> d = designAtAnswer(rec, s, x);
    if (!d) return -INFINITY;
    const BandWorst w = worstInBand(partsAsBuilt(d->parts, f0).parts, load, device, f1, f2, f0);
    if (!std::isfinite(w.rlDb)) return -INFINITY;
    if (!best || w.rlDb > best->worst.rlDb) {
      best.emplace();
      best->q = d->q;
      best->answer = x;
      best->wMiddleOhm = d->wMiddleOhm;
      best->worst = w;
      best->parts = d->parts;
    }
    return w.rlDb;
  };
  // The design's own answer first, where it lies inside the range: only a
  // better design displaces it (a band matched perfectly at every Q keeps
  // the user's).
  const double uOwn = s.logScale ? std::log(s.own) : s.own;
  if (uOwn > uLo && uOwn < uHi) score(uOwn);
  std::vector<double> us(kGridPoints + 1), scores(kGridPoints + 1);
  for (int k = 0; k <= kGridPoints; ++k) {
    us[static_cast<std::size_t>(k)] = uLo + (uHi - uLo) * k / kGridPoints;
    scores[static_cast<std::size_t>(k)] = score(us[static_cast<std::size_t>(k)]);
  }
  // The grid's local maxima, the best first, each refined between its
  // neighbours: the worst across the band is a minimum of smooth curves,
  // unimodal in Q about each maximum.
  std::vector<std::size_t> peaks;
  for (std::size_t k = 0; k < us.size(); ++k) {
    const bool up = k == 0 || scores[k] >= scores[k - 1];
    const bool down = k + 1 == us.size() || scores[k] >= scores[k + 1];
    if (up && down && std::isfinite(scores[k])) peaks.push_back(k);
  }
  std::sort(peaks.begin(), peaks.end(),
            [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
  if (peaks.size() > kRefined) peaks.resize(kRefined);
  // Each peak refined between its neighbours; score() keeps the best design.
  for (std::size_t k : peaks)
    goldenSectionMinimum([&](double u) { return -score(u); }, us[k == 0 ? 0 : k - 1],
                         us[std::min(k + 1, us.size() - 1)], kGoldenSteps);
  if (!best) {
    missing = "no answer across the range builds a design";
    return std::nullopt;
  }
  best->search = s;
  best->designs = runs;
  best->screenMinimumQ = s.screenMinimumQ;
  best->belowScreenMinimum = best->q < s.screenMinimumQ * (1 - 1e-9);
  return best;
}

}  // namespace zv::report
