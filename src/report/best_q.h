// The working Q that matches best across a band: the network's own road run
// again from the design's start with one answer changed, each design scored
// by its worst return loss across the band.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/band_match.h"
#include "report/circuit.h"

namespace zv::report {

// The answer of the design's road that a band search varies, the design's
// other answers kept: the working Q (A, B, D, E), network C's design Q on
// its design-Q path or its tuning capacitance Ct (pF as typed) on the plain
// path, and where network W's two sections meet (NetworkWInput::split).
enum class SearchedAnswer { WorkingQ, DesignQ, TuningCt, WSplit };

// The range searched: the answers the road takes and that keep the path
// the user chose (network C), from just above the least the road takes
// (A, B, D, E: Qm) to beyond where a band this wide can gain from a higher
// Q.
struct QSearch {
  SearchedAnswer answer = SearchedAnswer::WorkingQ;
  double lo = 0, hi = 0;
  bool logScale = true;
  double own = 0;  // the design's own answer
  // The least working Q the screen shows ("Minim. Working Q", C's "Minim.
  // Design Q"; W: its own, the least its sections allow) and the least the
  // road takes at all (A, B, D, E: Qm; 0 where any is taken).
  double screenMinimumQ = 0, roadLeastQ = 0;
};

// The search for the design in `rec` across f1..f2, or none with the reason
// in `missing` (the road was not recorded, or run again with the design's
// answers it does not give the design).
std::optional<QSearch> qSearchFor(const NetworkRecord& rec, double f1, double f2,
                                  std::string& missing);

// The design the network's road builds with answer `x` in place of the
// searched one: its working Q, the middle resistance where W's sections
// meet, and its parts load to device as the design record holds them. None
// where the road builds nothing there (or leaves the user's path).
struct DesignAtAnswer {
  double q = 0;
  double wMiddleOhm = 0;
  std::vector<Part> parts;
};
std::optional<DesignAtAnswer> designAtAnswer(const NetworkRecord& rec, const QSearch& s, double x);

// The working Q whose design, built by the network's own road with the
// design's other answers, has the best worst return loss across the band.
struct BestQ {
  double q = 0;
  double answer = 0;        // the searched answer that gives it
  double wMiddleOhm = 0;    // network W: where its sections meet
  BandWorst worst;          // lossless
  std::vector<Part> parts;  // as the road computes them, load to device
  QSearch search;
  int designs = 0;            // the road runs the search made
  double screenMinimumQ = 0;  // the least working Q the screen shows
  bool belowScreenMinimum = false;
};

// The best design of the search between `load` and `device` across f1..f2
// (the lossless parts as built at f0): a grid over the range, its best
// local maxima refined by golden-section search. None, with the reason in
// `missing`, where the road cannot be run again or builds nothing.
std::optional<BestQ> bestWorkingQ(const NetworkRecord& rec, const Termination& load,
                                  const Termination& device, double f1, double f2, double f0,
                                  std::string& missing);

}  // namespace zv::report
