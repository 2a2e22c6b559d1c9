// Inline SVG drawings of the design report: the sweep plots, the Smith
// charts of a network's path and of the amplifier's circles, and the ladder
// drawn as a schematic. Each function returns one complete <svg> element.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report/circuit.h"
#include "report/tolerance.h"

namespace zv::report {

// Text made safe for HTML and SVG content and attribute values: < > & and ".
std::string htmlEscape(const std::string& s);

// A reflection coefficient as the pages write it: magnitude to three
// decimals, the angle in degrees to one ("0.500 &ang; 30.0&deg;").
std::string polarHtml(Complex g);

// A coordinate or length for SVG appended to `out`: two decimals, rounded
// as std::to_chars rounds (to nearest, ties to even, on the exact value),
// held to +-1e6, 0 for what is not finite.
void putSvgNumber(std::string& out, double v);

// Reflection coefficient of z against z0, staying finite for any z.
Complex gammaOf(Complex z, double z0);

// The path one element traces on the Smith chart: a series element moves
// the impedance along its constant-resistance circle, a shunt element the
// admittance along its constant-conductance circle.
struct SmithSegment {
  std::string name;
  std::vector<Complex> gamma;  // from the node before the element to the node after it
  // The circle the element moves along (a true arc is drawn on it), when it
  // is one that fits the chart: not for a short, an open or a negative
  // resistance.
  bool onCircle = false;
  Complex centre;
  double radius = 0;
};
struct SmithPath {
  Complex start;  // the load at f0
  std::vector<SmithSegment> segments;
  Complex target;  // conj(device) at f0: where a match ends
};
inline constexpr double kSmithZ0 = 50;
SmithPath smithPath(const std::vector<Part>& parts, Complex zLoad, Complex zDev, double f0);

// The input reflection of the network with its load over the sweep, on the
// chart's 50 ohm: at f0 it meets the conjugate device; markers at f0 and at
// the 10 dB band edges where found inside the sweep.
struct SmithLocus {
  std::vector<Complex> gamma;
  std::vector<bool> modelled;  // at gamma[i] the load's model stands in for its measurement
  Complex atF0;
  std::optional<Complex> edgeLo, edgeHi;
  double fLo = 0, fHi = 0;  // Hz, the edges' frequencies
  // The input across the sweep's band to match over (empty: none).
  std::vector<Complex> band;
};
SmithLocus smithLocus(const std::vector<Part>& parts, const Termination& load, const Sweep& sweep,
                      double f0);

// Where a chart's texts and markers lie, in the SVG's own units (y down).
struct ChartBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool intersects(const ChartBox& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};
// One text of a chart: its baseline start, its look, and the box it takes
// (from a generous estimate of the glyphs' widths). A label far from what
// it names has a leader line from `anchor`.
struct ChartLabel {
  std::string text;
  double x = 0, y = 0;
  double size = 11;
  bool bold = false;
  std::string colour;
  ChartBox box;
  bool leader = false;
  double anchorX = 0, anchorY = 0;
  // On a pale ground, so that it reads over the curves it may cross; not
  // the chart's scale.
  bool backed = true;
};
// A chart's marks (dots, the target ring, the sweep's squares) and its
// labels, placed so that no label touches another or a mark: each label
// tries spots around what it names, nearest first, and the chart's own
// scale labels (resistance on the real axis, reactance on the rim) give way
// where a mark sits on them.
struct ChartLayout {
  double width = 0, height = 0;  // the area labels keep to
  std::vector<ChartBox> marks;
  std::vector<ChartLabel> labels;
};
ChartLayout smithNetworkLayout(const SmithPath& path, const SmithLocus* locus = nullptr);

std::string smithNetworkSvg(const SmithPath& path, const SmithLocus* locus = nullptr);

// A circle in the reflection plane.
struct GammaCircle {
  Complex centre;
  double radius = 0;
};

// What the amplifier chart shows: each stability circle with the side on
// which the device is unstable, the constant operating-gain circle through
// the chosen load (when the gain is defined there), and the two points.
struct AmplifierChart {
  std::optional<GammaCircle> inputCircle, outputCircle;  // none when undefined
  bool inputUnstableInside = false, outputUnstableInside = false;
  std::optional<GammaCircle> gainCircle;
  double gainDb = 0;  // operating power gain of the gain circle
  // The circle of the gain typed for the gain design, when there was one.
  std::optional<GammaCircle> requestedCircle;
  double requestedGainDb = 0;
  Complex gammaS, gammaL;
  bool showPoints = true;
  // Constant-noise-figure circles in the source plane (figure in dB, the
  // circle) and the optimum source, when the device's noise is known.
  std::vector<std::pair<double, GammaCircle>> noiseCircles;
  std::optional<Complex> gammaOpt;
  // The chosen load's gain is the one asked for, to the 0.05 dB the
  // report shows: the two circles are one.
  bool loadOnRequestedCircle() const {
    return requestedCircle && gainCircle && std::fabs(gainDb - requestedGainDb) < 0.05;
  }
};
AmplifierChart amplifierChart(Complex s11, Complex s12, Complex s21, Complex s22, Complex gammaS,
                              Complex gammaL, std::optional<double> requestedGainDb = std::nullopt);

// Two charts side by side: the source plane (input circle, GammaS) and the
// load plane (output circle, gain circle, GammaL).
std::string smithAmplifierSvg(const AmplifierChart& chart);
ChartLayout smithAmplifierLayout(const AmplifierChart& chart);

// Return loss and VSWR against frequency, with the 10 dB and 20 dB lines.
std::string sweepPlotSvg(const Sweep& sweep, double f0);

// The builds' return loss at f0 as bars of 1 dB, with the yield limits.
std::string returnLossHistogramSvg(const ReturnLossHistogram& h, int trials);

// The ladder as a schematic, load on the left, device on the right.
std::string ladderSchematicSvg(const std::vector<Part>& parts);

}  // namespace zv::report
