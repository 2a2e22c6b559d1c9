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
// with a series inductor (X > 0) or capacitor (X < 0) that gives X at f0.
// A load measured at several frequencies (reflection on 50 ohm, ascending
// frequency) is taken as measured inside the measurement's range, linear in
// real and imaginary part of the reflection, and as the model outside it.
struct Termination {
  double R = 0;
  double L = 0;  // H, 0 when absent
  double C = 0;  // F, 0 when absent
  std::vector<std::pair<double, Complex>> measured;
  static Termination fromImpedance(Complex z, double f0);
  Complex at(double f) const;
  bool measuredAt(double f) const;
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
// interpolated between sweep points; an edge beyond the sweep is flagged.
struct Band {
  bool found = false;  // the return loss at f0 reaches the threshold
  double fLo = 0, fHi = 0;
  bool loOpen = false, hiOpen = false;  // the band reaches past the sweep
};

struct Sweep {
  std::vector<SweepPoint> points;  // 0.7 f0 .. 1.3 f0, f0 itself included
  double rlAtF0 = 0;
  Band bw10, bw20;
  bool lossy = false;
  double insertionLossDb = 0;  // at f0, when lossy
  bool measuredLoad = false;   // some points use the measured load
};

inline constexpr int kSweepSteps = 240;  // intervals between 0.7 f0 and 1.3 f0

Sweep sweepNetwork(const std::vector<Part>& parts, const Termination& load,
                   const Termination& device, double f0);

// The band at `threshold` dB around the sweep's f0 point.
Band bandAt(const std::vector<SweepPoint>& pts, double threshold);

}  // namespace zv::report
