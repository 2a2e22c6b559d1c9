// The circuit model behind the design report: the network as a ladder of
// parts from the load to the device, the load and the device as two-element
// models valid around f0, and the frequency sweep of the match.
#pragma once

#include <complex>
#include <string>
#include <utility>
#include <vector>

#include "networks/ladder.h"
#include "report/ladder_model.h"
#include "state/design_record.h"

namespace zv::report {

using Complex = std::complex<double>;

// One part of the network (the design record's): a lossy part carries the
// series resistance |X(f0)| / Qu at every frequency.
using Part = zv::RecordPart;

// A load or a device known only by its impedance R + jX at f0: modelled as R
// with a series inductor (X > 0) or capacitor (X < 0) that gives X at f0, R
// alone where X is only the stand-in for a typed zero.
// A load measured at several frequencies (reflection on 50 ohm, ascending
// frequency) is taken as measured inside the measurement's range, linear in
// real and imaginary part of the reflection, and as the model outside it
// and wherever a point it would use fails the range check of typed entry
// (not usable: |S11| above 100 or of 1, or not a number).
// An impedance entered in parallel form is modelled as its parallel
// resistance across a capacitor or inductor giving its susceptance at f0
// (`parallel`; R is then the parallel resistance, 0 for none).
struct Termination {
  double R = 0;
  double L = 0;  // H, 0 when absent
  double C = 0;  // F, 0 when absent
  bool parallel = false;
  std::vector<std::pair<double, Complex>> measured;
  static Termination fromImpedance(Complex z, double f0);
  static Termination parallelFrom(Complex z, double f0);
  // The model of a load or device as it was entered.
  static Termination model(Complex z, bool parallelForm, double f0);
  Complex at(double f) const;
  bool measuredAt(double f) const;   // at(f) is the measurement's
  bool usable(std::size_t i) const;  // measured[i] passes the check
};

using zv::isCapacitor;
using zv::isInductor;
using zv::isShunt;

// Impedance of a part's branch at f (Hz): the element with its stray
// inductance and, when Qu > 0, its loss resistance fixed at f0.
Complex partImpedance(const Part& p, double f, double f0);

// Impedance at the device end of the ladder terminated by zLoad.
Complex inputImpedance(const std::vector<Part>& parts, Complex zLoad, double f, double f0);

// Power-wave reflection seen by a source of impedance zDev looking into zIn:
// (zIn - conj(zDev)) / (zIn + zDev); |Gamma|^2 is the share of the available
// power that does not enter the network.
Complex reflection(Complex zIn, Complex zDev);

// Return loss in dB, -20 log10 |Gamma|, held to 0 .. 99.9 so that a perfect
// match or an active port still gives a number.
double returnLossDb(double gammaMag);
// VSWR (1 + |G|) / (1 - |G|), held to 1 .. 999.
double vswr(double gammaMag);

// Transducer gain of the ladder between a source zDev and the load zLoad:
// the power the load resistance takes over the power the source has
// available, 4 Re(zLoad) Re(zDev) / |Vs|^2 for 1 A in the load.
double transducerGain(const std::vector<Part>& parts, Complex zLoad, Complex zDev, double f,
                      double f0);

struct SweepPoint {
  double f;   // Hz
  double rl;  // dB
  double vswr;
  bool measuredLoad = false;  // the load as measured at f, not its f0 model
};

// A band around f0 where the return loss is at least a threshold. Edges are
// the roots of the continuous return-loss curve; an edge beyond the sweep is
// flagged and set to the sweep's end, one where a measured load's file ends
// (the curve jumps there from the measurement to the model) flagged and set
// to the file's end.
struct Band {
  bool found = false;  // the return loss at f0 reaches the threshold
  double fLo = 0, fHi = 0;
  bool loOpen = false, hiOpen = false;  // the band reaches past the sweep or the file's end
  // The edge is where a measured load's file ends (open there: beyond it
  // the load is only its f0 model).
  bool loFileEnd = false, hiFileEnd = false;
};

struct Sweep {
  // Ascending frequency, f0 itself included: at least 0.7 f0 .. 1.3 f0, wide
  // enough for both 10 dB edges of a narrow band (up to 0.2 f0 .. 5 f0), and
  // dense around f0 and the edges.
  // `points` is the even grid of kSweepSteps intervals over the span, f0
  // on it; `dense` holds the extra points around f0 and the band edges that
  // a plot merges in (ascending).
  std::vector<SweepPoint> points;
  std::vector<SweepPoint> dense;
  double fLo = 0, fHi = 0;  // the span
  double rlAtF0 = 0;
  Band bw10, bw20;
  bool lossy = false;
  double insertionLossDb = 0;  // at f0, when lossy
  bool measuredLoad = false;   // some points use the measured load
  // The band the report matches across (Hz; 0: none), inside the span.
  double bandLo = 0, bandHi = 0;
};

inline constexpr int kSweepSteps = 240;  // intervals of the even grid over the span

// `workingQ` sets the scan step that brackets the band edges (0: unknown).
// A band bandLo..bandHi (Hz) to match across widens the span to hold it
// with a tenth of its width to spare.
Sweep sweepNetwork(const std::vector<Part>& parts, const Termination& load,
                   const Termination& device, double f0, double workingQ = 0, double bandLo = 0,
                   double bandHi = 0);

// One point of the sweep at f.
SweepPoint sweepPointAt(const std::vector<Part>& parts, const Termination& load,
                        const Termination& device, double f, double f0);

// Return loss (dB, unclamped above: a perfect match is +inf) at f.
double returnLossAt(const std::vector<Part>& parts, const Termination& load,
                    const Termination& device, double f, double f0);

// The band at `threshold` dB around f0 within [fMin, fMax]: each edge
// bracketed on a scan whose step follows the circuit's loaded Q and refined
// by bisection to 1e-6 of the band's width.
Band bandAround(const std::vector<Part>& parts, const Termination& load, const Termination& device,
                double f0, double threshold, double fMin, double fMax, double workingQ = 0);

// The parts as they are built: a capacitor or an inductor whose value is
// negative (a reactance the network asked for of the sign the part cannot
// give) becomes the part of the other kind with the same reactance at f0,
// its stray inductance included; name kept, marked in `replaced`.
struct BuiltParts {
  std::vector<Part> parts;
  std::vector<bool> replaced;  // the part was a negative capacitor or inductor
};
BuiltParts partsAsBuilt(const std::vector<Part>& parts, double f0);

}  // namespace zv::report
