// A network's match across a band F1..F2 rather than at its one working
// frequency: the worst return loss of the design as built, the working Q
// that makes that worst return loss best, and the Bode-Fano bound of the
// load and of the device, which no lossless network of any order can beat.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report/circuit.h"

namespace zv::report {

// The lowest return loss across f1..f2 and where it is.
struct BandWorst {
  double rlDb = 0;  // held to 0 .. 99.9 like every return loss shown
  double atHz = 0;
  double vswr = 1;
};

// The worst return loss of the ladder between `load` and `device` across
// f1..f2: an even scan of the band (its edges and every measured point of
// the load inside it included), the lowest point refined between its
// neighbours by golden-section search.
BandWorst worstInBand(const std::vector<Part>& parts, const Termination& load,
                      const Termination& device, double f1, double f2, double f0);

// The Bode-Fano bound of a termination in its model around f0 (R with a
// series or a parallel C or L) over f1..f2: the largest return loss (dB) a
// lossless network can hold constant across the whole band,
// 20 log10(e) ln(1 / |Gamma|) from the integral the reactance sets:
//   parallel RC: int ln(1/|G|) dw        <= pi / (R C)
//   series RL:   int ln(1/|G|) dw        <= pi R / L
//   series RC:   int ln(1/|G|) dw / w^2  <= pi R C
//   parallel RL: int ln(1/|G|) dw / w^2  <= pi L / R
// none (no bound) for a model without reactance: a pure resistance can be
// matched over any band. A reactance alone (no resistance to deliver power
// to) gives 0 dB.
std::optional<double> bodeFanoBoundDb(const Termination& t, double f1, double f2);

// The VSWR of a return loss in dB.
double vswrOfReturnLoss(double rlDb);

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

// The design's match across the band the command line gave.
struct BandMatch {
  double f1 = 0, f2 = 0;  // Hz
  bool f0Inside = true;   // f1 < f0 < f2
  BandWorst lossless;
  std::optional<BandWorst> lossy;  // with the realisation's losses, where known
  // The parts of the band where a measured load's file does not reach (or
  // its points are unusable) and the load's f0 model stands in.
  std::vector<std::pair<double, double>> modelled;
  bool measuredLoad = false;  // the band evaluation used a measured load
  std::optional<double> boundLoadDb, boundDeviceDb;
  std::optional<BestQ> best;
  std::string bestMissing;  // why there is no best Q, when there is none
};

}  // namespace zv::report
