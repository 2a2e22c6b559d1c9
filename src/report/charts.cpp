#include "report/charts.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "amplifier/two_port.h"
#include "screen/format.h"
#include "state/constants.h"

namespace zv::report {

void putSvgNumber(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -1e6, 1e6);
  // v = m 2^e exactly, so 100 v = 100 m 2^e: an integer (100 m < 2^60)
  // shifted, rounded to the nearest hundredth with ties to even, as
  // to_chars rounds the exact binary value, in integer arithmetic.
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e = -1074;  // a subnormal or zero
  if (biased > 0) {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  const std::uint64_t scaled = m * 100;
  std::uint64_t q = 0;
  if (e >= 0) {
    q = scaled << e;  // |v| <= 1e6: no overflow
  } else if (e > -64) {
    const int s = -e;
    q = scaled >> s;
    const std::uint64_t rem = scaled & ((std::uint64_t{1} << s) - 1);
    const std::uint64_t half = std::uint64_t{1} << (s - 1);
    if (rem > half || (rem == half && (q & 1))) ++q;
  }  // else below 2^-63 of a hundredth: 0.00
  char buf[32];
  char* p = buf + sizeof buf;
  const std::uint64_t cents = q % 100;
  *--p = static_cast<char>('0' + cents % 10);
  *--p = static_cast<char>('0' + cents / 10);
  *--p = '.';
  std::uint64_t whole = q / 100;
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  if (std::signbit(v)) *--p = '-';
  out.append(p, buf + sizeof buf);
}

namespace {

std::string n(double v) {
  std::string s;
  putSvgNumber(s, v);
  return s;
}

// A point of a path, " L" x "," y (or "M" for the first), appended: a
// sweep's path has hundreds.
void putPoint(std::string& d, const char* op, double x, double y) {
  d += op;
  putSvgNumber(d, x);
  d += ',';
  putSvgNumber(d, y);
}

// The reflection plane drawn as a circle of R pixels about (cx, cy).
struct Plane {
  double cx, cy, R;
  double x(Complex g) const { return cx + R * g.real(); }
  double y(Complex g) const { return cy - R * g.imag(); }
};

std::string circlePath(double cx, double cy, double r) {
  return "M" + n(cx - r) + "," + n(cy) + " a" + n(r) + "," + n(r) + " 0 1,0 " + n(2 * r) + ",0 a" +
         n(r) + "," + n(r) + " 0 1,0 " + n(-2 * r) + ",0 Z";
}

void smithGrid(std::string& out, const Plane& p, const std::string& clipId) {
  out += "<clipPath id=\"" + clipId + "\"><circle cx=\"" + n(p.cx) + "\" cy=\"" + n(p.cy) +
         "\" r=\"" + n(p.R) + "\"/></clipPath>\n";
  out += "<circle cx=\"" + n(p.cx) + "\" cy=\"" + n(p.cy) + "\" r=\"" + n(p.R) +
         "\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"1\"/>\n";
  out +=
      "<g clip-path=\"url(#" + clipId + ")\" fill=\"none\" stroke=\"#aaa\" stroke-width=\"0.6\">\n";
  for (double r : {0.2, 0.5, 1.0, 2.0, 5.0}) {
    const double c = r / (1 + r), rad = 1 / (1 + r);
    out += "<circle cx=\"" + n(p.x(c)) + "\" cy=\"" + n(p.cy) + "\" r=\"" + n(p.R * rad) + "\"/>\n";
  }
  for (double x : {0.2, 0.5, 1.0, 2.0, 5.0}) {
    for (double sgn : {1.0, -1.0}) {
      const Complex c(1, sgn / x);
      out +=
          "<circle cx=\"" + n(p.x(c)) + "\" cy=\"" + n(p.y(c)) + "\" r=\"" + n(p.R / x) + "\"/>\n";
    }
  }
  out += "<line x1=\"" + n(p.cx - p.R) + "\" y1=\"" + n(p.cy) + "\" x2=\"" + n(p.cx + p.R) +
         "\" y2=\"" + n(p.cy) + "\"/>\n</g>\n";
}

void dot(std::string& out, const Plane& p, Complex g, const std::string& colour) {
  out += "<circle cx=\"" + n(p.x(g)) + "\" cy=\"" + n(p.y(g)) + "\" r=\"3.5\" fill=\"" + colour +
         "\"/>\n";
}

// Half the side of the box a mark keeps clear: the dot's radius and a
// pixel; the target ring with its stroke; the sweep's 6-pixel squares.
constexpr double kDotHalf = 4.5, kRingHalf = 8.5, kSquareHalf = 4;

// Glyph box of a text in SVG units: a generous 0.64 em a character (0.7 em
// bold), counted in code points, so that the box never falls short of the
// glyphs; 0.8 em above the baseline and 0.25 em below, a pixel around.
constexpr double kAscent = 0.8, kDescent = 0.25, kPad = 1;
double textWidth(const std::string& t, double size, bool bold) {
  std::size_t chars = 0;
  for (unsigned char c : t)
    if ((c & 0xC0) != 0x80) ++chars;
  return static_cast<double>(chars) * size * (bold ? 0.7 : 0.64);
}

// Places a chart's labels one by one, each clear of the marks and of the
// labels before it.
class LabelLayout {
 public:
  LabelLayout(double width, double height) {
    layout_.width = width;
    layout_.height = height;
  }
  void mark(double x, double y, double half) {
    layout_.marks.push_back({x - half, y - half, x + half, y + half});
  }
  // The first of the given centres where the label is free; none: the
  // label is left out (a scale label under a mark).
  bool placeAt(const std::string& text, double size, bool bold, const std::string& colour,
               std::initializer_list<std::pair<double, double>> centres) {
    for (const auto& [cx, cy] : centres) {
      ChartLabel l = labelAt(text, size, bold, colour, cx, cy);
      l.backed = backed_;
      if (free(l.box)) {
        layout_.labels.push_back(l);
        return true;
      }
    }
    return false;
  }
  // Beside the point (ax, ay), `gap` away: first towards (dx, dy) (y down),
  // then turning a sixteenth of a turn at a time either way, then ring by
  // ring further out, with a leader line once it stands off.
  bool placeNear(const std::string& text, double size, bool bold, const std::string& colour,
                 double ax, double ay, double dx, double dy, double gap) {
    const double len = std::hypot(dx, dy);
    if (len > 0) {
      dx /= len;
      dy /= len;
    } else {
      dx = 1;
      dy = 0;
    }
    const double hw = textWidth(text, size, bold) / 2 + kPad;
    const double hh = (kAscent + kDescent) * size / 2 + kPad;
    for (double ring : {0.0, 5.0, 11.0, 18.0, 27.0, 38.0, 52.0, 70.0, 92.0, 120.0}) {
      for (int k = 0; k <= 16; ++k) {
        const int turn = (k + 1) / 2 * (k % 2 == 1 ? 1 : -1);
        if (k == 16 && turn == -8) continue;  // half a turn is tried once
        const double a = turn * kPi / 8;
        const double ux = dx * std::cos(a) - dy * std::sin(a);
        const double uy = dx * std::sin(a) + dy * std::cos(a);
        const double d = gap + ring + hw * std::fabs(ux) + hh * std::fabs(uy);
        ChartLabel l = labelAt(text, size, bold, colour, ax + d * ux, ay + d * uy);
        if (!free(l.box)) continue;
        l.leader = ring >= 11;
        l.backed = backed_;
        l.anchorX = ax;
        l.anchorY = ay;
        layout_.labels.push_back(l);
        return true;
      }
    }
    return false;
  }
  // Whether the labels placed from now on stand on a pale ground.
  void backed(bool on) { backed_ = on; }
  const ChartLayout& layout() const { return layout_; }

 private:
  static ChartLabel labelAt(const std::string& text, double size, bool bold,
                            const std::string& colour, double cx, double cy) {
    ChartLabel l;
    l.text = text;
    l.size = size;
    l.bold = bold;
    l.colour = colour;
    const double hw = textWidth(text, size, bold) / 2 + kPad;
    const double hh = (kAscent + kDescent) * size / 2 + kPad;
    l.box = {cx - hw, cy - hh, cx + hw, cy + hh};
    l.x = cx;
    l.y = cy - hh + kPad + kAscent * size;
    return l;
  }
  bool free(const ChartBox& b) const {
    if (b.x0 < 0 || b.y0 < 0 || b.x1 > layout_.width || b.y1 > layout_.height) return false;
    for (const ChartBox& m : layout_.marks)
      if (b.intersects(m)) return false;
    for (const ChartLabel& l : layout_.labels)
      if (b.intersects(l.box)) return false;
    return true;
  }
  ChartLayout layout_;
  bool backed_ = true;
};

// The chart's scale: each resistance circle's value where it meets the real
// axis (below it, else above), each reactance circle's value where it meets
// the rim, just outside.
void scaleLabels(LabelLayout& labels, const Plane& p) {
  const std::string grey = "#666";
  labels.backed(false);
  for (double r : {0.2, 0.5, 1.0, 2.0, 5.0}) {
    const double x = p.x(Complex((r - 1) / (r + 1), 0));
    labels.placeAt(fixed(r, 0, 1), 9, false, grey, {{x, p.cy + 7.5}, {x, p.cy - 7.5}});
  }
  for (double x : {0.2, 0.5, 1.0, 2.0, 5.0}) {
    for (double sgn : {1.0, -1.0}) {
      const Complex g = (Complex(0, sgn * x) - 1.0) / (Complex(0, sgn * x) + 1.0);
      const std::string text = (sgn < 0 ? "\xE2\x88\x92j" : "j") + fixed(x, 0, 1);
      const double hw = textWidth(text, 9, false) / 2 + kPad;
      const double hh = (kAscent + kDescent) * 9 / 2 + kPad;
      const double d = p.R + 3 + hw * std::fabs(g.real()) + hh * std::fabs(g.imag());
      labels.placeAt(text, 9, false, grey,
                     {{p.cx + d * g.real(), p.cy - d * g.imag()},
                      {p.cx + (d + 4) * g.real(), p.cy - (d + 4) * g.imag()}});
    }
  }
  labels.backed(true);
}

// The labels as SVG: each centred in its box, a leader line first where
// one stands off.
void putLabels(std::string& out, const ChartLayout& layout) {
  for (const ChartLabel& l : layout.labels) {
    if (l.leader) {
      // To the nearest point of the box.
      const double ex = std::clamp(l.anchorX, l.box.x0, l.box.x1);
      const double ey = std::clamp(l.anchorY, l.box.y0, l.box.y1);
      out += "<line x1=\"" + n(l.anchorX) + "\" y1=\"" + n(l.anchorY) + "\" x2=\"" + n(ex) +
             "\" y2=\"" + n(ey) + "\" stroke=\"" + l.colour + "\" stroke-width=\"0.6\"/>\n";
    }
    if (l.backed)
      out += "<rect x=\"" + n(l.box.x0) + "\" y=\"" + n(l.box.y0) + "\" width=\"" +
             n(l.box.x1 - l.box.x0) + "\" height=\"" + n(l.box.y1 - l.box.y0) +
             "\" fill=\"#fff\" fill-opacity=\"0.8\"/>\n";
    out += "<text x=\"" + n(l.x) + "\" y=\"" + n(l.y) + "\" font-size=\"" + n(l.size) + "\"" +
           (l.bold ? " font-weight=\"bold\"" : "") + " fill=\"" + l.colour +
           "\" text-anchor=\"middle\">" + htmlEscape(l.text) + "</text>\n";
  }
}

const char* const kColours[] = {"#c00000", "#0050c0", "#008000", "#a000a0",
                                "#c06000", "#007070", "#505050"};

std::string svgOpen(double w, double h, const std::string& label) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n(w) + "\" height=\"" + n(h) +
         "\" viewBox=\"0 0 " + n(w) + " " + n(h) +
         "\" font-family=\"sans-serif\" role=\"img\" aria-label=\"" + htmlEscape(label) + "\">\n";
}

}  // namespace

std::string polarHtml(Complex g) {
  return fixed(std::abs(g), 0, 3) + " &ang; " + fixed(std::arg(g) * kDegPerRadExact, 0, 1) +
         "&deg;";
}

std::string htmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

Complex gammaOf(Complex z, double z0) {
  const Complex zn = z / z0;
  if (!std::isfinite(zn.real()) || !std::isfinite(zn.imag()) || std::abs(zn) > 1e12) return 1;
  const Complex den = zn + 1.0;
  if (std::abs(den) < 1e-12) return 1e6;  // z = -z0: far outside any chart
  return (zn - 1.0) / den;
}

SmithPath smithPath(const std::vector<Part>& parts, Complex zLoad, Complex zDev, double f0) {
  SmithPath path;
  path.start = gammaOf(zLoad, kSmithZ0);
  path.target = gammaOf(std::conj(zDev), kSmithZ0);
  constexpr int kSteps = 40;
  Complex z = zLoad;
  for (const Part& part : parts) {
    Part lossless = part;
    lossless.Qu = 0;
    SmithSegment seg;
    seg.name = part.name;
    seg.gamma.reserve(kSteps + 1);
    const std::vector<Part> one{lossless};
    if (isShunt(part.e.kind)) {
      // Along the conductance circle: the element's susceptance added in steps.
      const Complex zAfter = inputImpedance(one, z, f0, f0);
      const Complex y0 = 1.0 / z, y1 = 1.0 / zAfter;
      const double g = (y0 * kSmithZ0).real();
      if (g >= 0 && std::isfinite(g) && std::isfinite(std::abs(y1))) {
        seg.onCircle = true;
        seg.centre = Complex(-g / (1 + g), 0);
        seg.radius = 1 / (1 + g);
      }
      for (int k = 0; k <= kSteps; ++k) {
        const Complex y = y0 + (y1 - y0) * (double(k) / kSteps);
        seg.gamma.push_back(std::abs(y) == 0 ? Complex(1) : gammaOf(1.0 / y, kSmithZ0));
      }
      z = zAfter;
    } else {
      const Complex dz = partImpedance(lossless, f0, f0);
      const double r = z.real() / kSmithZ0;
      if (r >= 0 && std::isfinite(r) && std::isfinite(std::abs(dz))) {
        seg.onCircle = true;
        seg.centre = Complex(r / (1 + r), 0);
        seg.radius = 1 / (1 + r);
      }
      for (int k = 0; k <= kSteps; ++k)
        seg.gamma.push_back(gammaOf(z + dz * (double(k) / kSteps), kSmithZ0));
      z += dz;
    }
    path.segments.push_back(std::move(seg));
  }
  return path;
}

SmithLocus smithLocus(const std::vector<Part>& parts, const Termination& load, const Sweep& sweep,
                      double f0) {
  SmithLocus l;
  std::vector<double> fs;
  fs.reserve(sweep.points.size() + sweep.dense.size());
  for (const SweepPoint& p : sweep.points) fs.push_back(p.f);
  for (const SweepPoint& p : sweep.dense) fs.push_back(p.f);
  std::sort(fs.begin(), fs.end());
  l.gamma.reserve(fs.size());
  auto at = [&](double f) { return gammaOf(inputImpedance(parts, load.at(f), f, f0), kSmithZ0); };
  for (double f : fs) {
    l.gamma.push_back(at(f));
    l.modelled.push_back(!load.measured.empty() && !load.measuredAt(f));
  }
  l.atF0 = at(f0);
  if (sweep.bw10.found && !sweep.bw10.loOpen) {
    l.edgeLo = at(sweep.bw10.fLo);
    l.fLo = sweep.bw10.fLo;
  }
  if (sweep.bw10.found && !sweep.bw10.hiOpen) {
    l.edgeHi = at(sweep.bw10.fHi);
    l.fHi = sweep.bw10.fHi;
  }
  if (sweep.bandHi > sweep.bandLo) {
    constexpr int kBandPoints = 120;
    for (int k = 0; k <= kBandPoints; ++k)
      l.band.push_back(at(sweep.bandLo + (sweep.bandHi - sweep.bandLo) * k / kBandPoints));
  }
  return l;
}

namespace {

// The SVG path of an element's move: the true arc on its circle through
// the point halfway along it, or the sampled points where there is none.
std::string segmentPath(const Plane& p, const SmithSegment& seg) {
  const auto& g = seg.gamma;
  if (g.empty()) return {};
  const Complex a = g.front(), b = g.back(), m = g[g.size() / 2];
  const bool arc = seg.onCircle && seg.radius > 1e-6 && std::abs(b - a) > 1e-9 &&
                   std::abs(a) <= 1 + 1e-6 && std::abs(b) <= 1 + 1e-6;
  std::string d = "M" + n(p.x(a)) + "," + n(p.y(a));
  if (!arc) {
    for (std::size_t i = 1; i < g.size(); ++i) putPoint(d, " L", p.x(g[i]), p.y(g[i]));
    return d;
  }
  auto angle = [&](Complex z) { return std::arg(z - seg.centre); };
  auto ccw = [&](double from, double to) {
    const double t = std::fmod(to - from, kTwoPi);
    return t < 0 ? t + kTwoPi : t;
  };
  const double t0 = angle(a), t1 = angle(b), tm = angle(m);
  // Counter-clockwise (in the chart's own orientation) when the halfway
  // point lies on the counter-clockwise way from start to end.
  const double span = ccw(t0, t1);
  const bool counter = ccw(t0, tm) <= span;
  const double sweep = counter ? span : kTwoPi - span;
  const double r = p.R * seg.radius;
  d += " A" + n(r) + "," + n(r) + " 0 " + (sweep > kPi ? "1" : "0") + "," + (counter ? "0" : "1") +
       " " + n(p.x(b)) + "," + n(p.y(b));
  return d;
}

}  // namespace

namespace {

const Plane kNetworkPlane{220, 210, 190};

// An element on the circle of one before it is drawn dashed, so that the
// two stay apart.
bool onEarlierCircle(const SmithPath& path, std::size_t s) {
  const SmithSegment& seg = path.segments[s];
  for (std::size_t q = 0; q < s; ++q) {
    const SmithSegment& o = path.segments[q];
    if (o.onCircle && seg.onCircle && std::abs(o.centre - seg.centre) < 1e-9 &&
        std::fabs(o.radius - seg.radius) < 1e-9)
      return true;
  }
  return false;
}

bool locusMarkShown(Complex g) { return std::abs(g) <= 1.05; }

std::string edgeText(double f) { return fixed(f * 1e-6, 0, 3) + " MHz (10 dB)"; }

// Over the locus, dotted in orange, each run of points where the load's
// model stands in for its measurement, from the measured point before the
// run to the one after it.
void modelledLocus(std::string& out, const Plane& p, const SmithLocus& locus) {
  const std::vector<bool>& m = locus.modelled;
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (!m[i]) continue;
    std::size_t j = i;
    while (j + 1 < m.size() && m[j + 1]) ++j;
    const std::size_t from = i == 0 ? 0 : i - 1, to = std::min(j + 1, m.size() - 1);
    out += "<path d=\"";
    for (std::size_t k = from; k <= to; ++k)
      putPoint(out, k == from ? "M" : " L", p.x(locus.gamma[k]), p.y(locus.gamma[k]));
    out +=
        "\" fill=\"none\" stroke=\"#c07000\" stroke-width=\"2\" stroke-dasharray=\"1.5,2.5\" "
        "clip-path=\"url(#smith-net)\"/>\n";
    i = j;
  }
}

}  // namespace

ChartLayout smithNetworkLayout(const SmithPath& path, const SmithLocus* locus) {
  const Plane& p = kNetworkPlane;
  LabelLayout labels(440, 420);
  for (const SmithSegment& seg : path.segments)
    if (!seg.gamma.empty()) labels.mark(p.x(seg.gamma.back()), p.y(seg.gamma.back()), kDotHalf);
  labels.mark(p.x(path.start), p.y(path.start), kDotHalf);
  labels.mark(p.x(path.target), p.y(path.target), kRingHalf);
  if (locus) {
    if (locusMarkShown(locus->atF0)) labels.mark(p.x(locus->atF0), p.y(locus->atF0), kSquareHalf);
    for (const std::optional<Complex>& e : {locus->edgeLo, locus->edgeHi})
      if (e && locusMarkShown(*e)) labels.mark(p.x(*e), p.y(*e), kSquareHalf);
  }
  scaleLabels(labels, p);
  labels.placeNear("load", 11, false, "#000", p.x(path.start), p.y(path.start), 1, -1, 5);
  labels.placeNear("conj. device", 11, false, "#000", p.x(path.target), p.y(path.target), 1, 1, 9);
  for (std::size_t s = 0; s < path.segments.size(); ++s) {
    const SmithSegment& seg = path.segments[s];
    if (seg.gamma.empty()) continue;
    const Complex mid = seg.gamma[seg.gamma.size() / 2];
    // Outwards from the element's circle.
    const Complex dir = seg.onCircle ? mid - seg.centre : Complex(1, 0);
    labels.placeNear(seg.name, 12, true, kColours[s % 7], p.x(mid), p.y(mid), dir.real(),
                     -dir.imag(), 5);
  }
  if (locus) {
    auto marker = [&](Complex g, const std::string& text) {
      if (!locusMarkShown(g)) return;
      // Away from the chart's centre, towards the free rim.
      const Complex dir = std::abs(g) > 0.05 ? g : Complex(1, 1);
      labels.placeNear(text, 10, false, "#444", p.x(g), p.y(g), dir.real(), -dir.imag(), 5);
    };
    marker(locus->atF0, "f0");
    if (locus->edgeLo) marker(*locus->edgeLo, edgeText(locus->fLo));
    if (locus->edgeHi) marker(*locus->edgeHi, edgeText(locus->fHi));
  }
  return labels.layout();
}

std::string smithNetworkSvg(const SmithPath& path, const SmithLocus* locus) {
  const Plane& p = kNetworkPlane;
  std::string out = svgOpen(440, 472, "Smith chart of the network path");
  smithGrid(out, p, "smith-net");
  if (locus && !locus->gamma.empty()) {
    out += "<path d=\"";
    for (std::size_t i = 0; i < locus->gamma.size(); ++i)
      putPoint(out, i == 0 ? "M" : " L", p.x(locus->gamma[i]), p.y(locus->gamma[i]));
    out +=
        "\" fill=\"none\" stroke=\"#888\" stroke-width=\"1.2\" stroke-dasharray=\"4,2\" "
        "clip-path=\"url(#smith-net)\"/>\n";
    modelledLocus(out, p, *locus);
  }
  if (locus && !locus->band.empty()) {
    out += "<path d=\"";
    for (std::size_t i = 0; i < locus->band.size(); ++i)
      putPoint(out, i == 0 ? "M" : " L", p.x(locus->band[i]), p.y(locus->band[i]));
    out +=
        "\" fill=\"none\" stroke=\"#2a9a3a\" stroke-width=\"3\" stroke-opacity=\"0.7\" "
        "clip-path=\"url(#smith-net)\"/>\n";
  }
  for (std::size_t s = 0; s < path.segments.size(); ++s) {
    const SmithSegment& seg = path.segments[s];
    const std::string colour = kColours[s % 7];
    out += "<path d=\"" + segmentPath(p, seg) + "\" fill=\"none\" stroke=\"" + colour +
           "\" stroke-width=\"2.2\"" +
           (onEarlierCircle(path, s) ? " stroke-dasharray=\"7,3\"" : "") + "/>\n";
    if (!seg.gamma.empty()) dot(out, p, seg.gamma.back(), colour);
  }
  dot(out, p, path.start, "#000");
  // The target: a ring where the path of a match ends.
  out += "<circle cx=\"" + n(p.x(path.target)) + "\" cy=\"" + n(p.y(path.target)) +
         "\" r=\"7\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.5\"/>\n";
  if (locus) {
    for (const std::optional<Complex>& g :
         {std::optional<Complex>(locus->atF0), locus->edgeLo, locus->edgeHi})
      if (g && locusMarkShown(*g))
        out += "<rect x=\"" + n(p.x(*g) - 3) + "\" y=\"" + n(p.y(*g) - 3) +
               "\" width=\"6\" height=\"6\" fill=\"#444\"/>\n";
  }
  putLabels(out, smithNetworkLayout(path, locus));
  out +=
      "<text x=\"10\" y=\"436\" font-size=\"11\">Z0 = 50 Ohm. From the load, element by "
      "element, to the conjugate</text>\n"
      "<text x=\"10\" y=\"450\" font-size=\"11\">of the device at f0;</text>\n";
  out += std::string("<text x=\"10\" y=\"464\" font-size=\"11\">") +
         (locus ? "dashed grey: the input over the sweep, with f0 and the 10 dB edges."
                : "each move on its constant-R or constant-G circle.") +
         "</text>\n";
  out += "</svg>\n";
  return out;
}

namespace {

SParams sParamsOf(Complex s11, Complex s12, Complex s21, Complex s22) {
  auto p = [](Complex z) { return Polar{std::abs(z), std::arg(z)}; };
  return {p(s11), p(s12), p(s21), p(s22)};
}

Complex centreOf(double distance, double deg) { return std::polar(distance, deg / kDegPerRad); }

std::optional<GammaCircle> stabilityGammaCircle(const StabilityCircle& c) {
  // A straight line (a denominator of zero) or a circle too large to hold
  // in numbers is not drawn.
  if (c.line || !std::isfinite(c.centre) || !std::isfinite(c.radius)) return std::nullopt;
  return GammaCircle{centreOf(c.centre, c.centreDeg), c.radius};
}

std::optional<GammaCircle> gainGammaCircle(const SParams& sp, const Stability& k, double gainDb) {
  const std::optional<GainCircle> c = gainCircleOf(sp, k, gainDb);
  if (!c) return std::nullopt;
  return GammaCircle{centreOf(c->centre, c->centreDeg), c->radius};
}

}  // namespace

AmplifierChart amplifierChart(Complex s11, Complex s12, Complex s21, Complex s22, Complex gammaS,
                              Complex gammaL, std::optional<double> requestedGainDb) {
  AmplifierChart ch;
  ch.gammaS = gammaS;
  ch.gammaL = gammaL;
  const SParams sp = sParamsOf(s11, s12, s21, s22);
  const Stability k = stabilityOf(sp);
  const StabilityCircles circles = stabilityCirclesOf(sp, k);
  // Gamma_S = 0 sees |S22| at the output: stable when |S22| < 1. The side
  // holding the chart's centre shares its stability.
  ch.inputCircle = stabilityGammaCircle(circles.input);
  ch.inputUnstableInside = circles.input.centreInside != (std::abs(s22) < 1);
  ch.outputCircle = stabilityGammaCircle(circles.output);
  ch.outputUnstableInside = circles.output.centreInside != (std::abs(s11) < 1);
  // Operating power gain at the chosen load, and its circle in the load plane.
  const Complex delta = s11 * s22 - s12 * s21;
  const double den = std::norm(1.0 - s22 * gammaL) - std::norm(s11 - delta * gammaL);
  if (den > 0 && std::abs(gammaL) < 1) {
    const double gp = std::norm(s21) * (1 - std::norm(gammaL)) / den;
    if (gp > 0 && std::isfinite(gp)) {
      ch.gainDb = 10 * std::log10(gp);
      ch.gainCircle = gainGammaCircle(sp, k, ch.gainDb);
    }
  }
  // The circle of the gain the user asked for, which the chosen load was
  // meant to lie on.
  if (requestedGainDb && std::isfinite(*requestedGainDb)) {
    ch.requestedCircle = gainGammaCircle(sp, k, *requestedGainDb);
    if (ch.requestedCircle) ch.requestedGainDb = *requestedGainDb;
  }
  return ch;
}

namespace {

void stabilityCircle(std::string& out, const Plane& p, const GammaCircle& c, bool unstableInside,
                     const std::string& clipId, const std::string& colour) {
  const double cx = p.x(c.centre), cy = p.y(c.centre), r = p.R * c.radius;
  if (unstableInside) {
    out += "<circle cx=\"" + n(cx) + "\" cy=\"" + n(cy) + "\" r=\"" + n(r) +
           "\" fill=\"#ff8080\" fill-opacity=\"0.45\" clip-path=\"url(#" + clipId + ")\"/>\n";
  } else {
    // The chart minus the circle: both outlines under the even-odd rule.
    out += "<path d=\"" + circlePath(p.cx, p.cy, p.R) + " " + circlePath(cx, cy, r) +
           "\" fill=\"#ff8080\" fill-opacity=\"0.45\" fill-rule=\"evenodd\" clip-path=\"url(#" +
           clipId + ")\"/>\n";
  }
  out += "<circle cx=\"" + n(cx) + "\" cy=\"" + n(cy) + "\" r=\"" + n(r) +
         "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.8\" clip-path=\"url(#" +
         clipId + ")\"/>\n";
}

}  // namespace

namespace {

const Plane kSourcePlane{220, 230, 190}, kLoadPlane{660, 230, 190};

}  // namespace

ChartLayout smithAmplifierLayout(const AmplifierChart& ch) {
  const Plane &src = kSourcePlane, &load = kLoadPlane;
  LabelLayout labels(880, 444);
  if (ch.gammaOpt) labels.mark(src.x(*ch.gammaOpt), src.y(*ch.gammaOpt), kDotHalf);
  if (ch.showPoints) {
    labels.mark(src.x(ch.gammaS), src.y(ch.gammaS), kDotHalf);
    labels.mark(load.x(ch.gammaL), load.y(ch.gammaL), kDotHalf);
  }
  labels.placeAt("Source plane", 13, false, "#000", {{220, 16.5}});
  labels.placeAt("Load plane", 13, false, "#000", {{660, 16.5}});
  scaleLabels(labels, src);
  scaleLabels(labels, load);
  if (ch.showPoints) {
    labels.placeNear("\xCE\x93S", 11, false, "#008000", src.x(ch.gammaS), src.y(ch.gammaS), 1, -1,
                     5);
    labels.placeNear("\xCE\x93L (chosen load)", 11, false, "#008000", load.x(ch.gammaL),
                     load.y(ch.gammaL), 1, -1, 5);
  }
  if (ch.gammaOpt)
    labels.placeNear("\xCE\x93opt", 11, false, "#a000a0", src.x(*ch.gammaOpt), src.y(*ch.gammaOpt),
                     1, -1, 5);
  return labels.layout();
}

std::string smithAmplifierSvg(const AmplifierChart& ch) {
  const Plane &src = kSourcePlane, &load = kLoadPlane;
  const bool noise = ch.gammaOpt.has_value();
  std::string out =
      svgOpen(880, noise ? 496 : 480, "Smith charts of the amplifier: source and load planes");
  smithGrid(out, src, "smith-src");
  smithGrid(out, load, "smith-load");
  if (ch.inputCircle)
    stabilityCircle(out, src, *ch.inputCircle, ch.inputUnstableInside, "smith-src", "#c00000");
  if (ch.outputCircle)
    stabilityCircle(out, load, *ch.outputCircle, ch.outputUnstableInside, "smith-load", "#c00000");
  const bool throughLoad = ch.gainCircle && !ch.loadOnRequestedCircle();
  if (throughLoad) {
    out += "<circle cx=\"" + n(load.x(ch.gainCircle->centre)) + "\" cy=\"" +
           n(load.y(ch.gainCircle->centre)) + "\" r=\"" + n(load.R * ch.gainCircle->radius) +
           "\" fill=\"none\" stroke=\"#0050c0\" stroke-width=\"1.8\" stroke-dasharray=\"6,3\" "
           "clip-path=\"url(#smith-load)\"/>\n";
  }
  if (ch.requestedCircle) {
    out += "<circle cx=\"" + n(load.x(ch.requestedCircle->centre)) + "\" cy=\"" +
           n(load.y(ch.requestedCircle->centre)) + "\" r=\"" +
           n(load.R * ch.requestedCircle->radius) +
           "\" fill=\"none\" stroke=\"#0050c0\" stroke-width=\"2.2\" "
           "clip-path=\"url(#smith-load)\"/>\n";
  }
  for (const auto& [nf, c] : ch.noiseCircles)
    out += "<circle cx=\"" + n(src.x(c.centre)) + "\" cy=\"" + n(src.y(c.centre)) + "\" r=\"" +
           n(src.R * c.radius) +
           "\" fill=\"none\" stroke=\"#a000a0\" stroke-width=\"1.4\" "
           "clip-path=\"url(#smith-src)\"><title>NF " +
           fixed(nf, 0, 2) + " dB</title></circle>\n";
  if (ch.gammaOpt) dot(out, src, *ch.gammaOpt, "#a000a0");
  if (ch.showPoints) {
    dot(out, src, ch.gammaS, "#008000");
    dot(out, load, ch.gammaL, "#008000");
  }
  putLabels(out, smithAmplifierLayout(ch));
  out +=
      "<text x=\"10\" y=\"452\" font-size=\"11\">Z0 = 50 Ohm. Red: stability circles, shaded on "
      "the side where "
      "the device is unstable.</text>\n";
  std::string legend;
  if (ch.requestedCircle)
    legend = "Blue: constant operating-gain circle of the gain asked for, Gp = " +
             fixed(ch.requestedGainDb, 0, 1) + " dB";
  // The dashed circle is named only where it is drawn.
  if (throughLoad) {
    if (!legend.empty())
      legend += "; dashed: ";
    else
      legend = "Dashed blue: ";
    legend += "the circle through the chosen load";
    if (ch.gainCircle) legend += ", Gp = " + fixed(ch.gainDb, 0, 1) + " dB";
  }
  if (!legend.empty()) out += "<text x=\"10\" y=\"468\" font-size=\"11\">" + legend + ".</text>\n";
  if (noise)
    out +=
        "<text x=\"10\" y=\"484\" font-size=\"11\">Purple: constant noise figure circles, "
        "NFmin + 0.25, 0.5, 1 and 2 dB, around \xCE\x93opt.</text>\n";
  out += "</svg>\n";
  return out;
}

namespace {

// Where a measured load's model stands in for its measurement: each run of
// such points (ascending), from halfway to the point before it to halfway
// to the point after it, within fLo .. fHi.
std::vector<std::pair<double, double>> modelledSpans(const std::vector<SweepPoint>& pts, double fLo,
                                                     double fHi) {
  std::vector<std::pair<double, double>> spans;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (pts[i].measuredLoad) continue;
    std::size_t j = i;
    while (j + 1 < pts.size() && !pts[j + 1].measuredLoad) ++j;
    spans.emplace_back(i == 0 ? fLo : 0.5 * (pts[i - 1].f + pts[i].f),
                       j + 1 == pts.size() ? fHi : 0.5 * (pts[j].f + pts[j + 1].f));
    i = j;
  }
  return spans;
}

}  // namespace

std::string sweepPlotSvg(const Sweep& sw, double f0) {
  constexpr double W = 660, H = 230, L = 55, Rm = 30, T = 20, B = 40;
  const double fLo = sw.fHi > sw.fLo ? sw.fLo : 0.7 * f0;
  const double fHi = sw.fHi > sw.fLo ? sw.fHi : 1.3 * f0;
  // The even grid with the dense points around f0 and the band edges.
  std::vector<SweepPoint> pts = sw.points;
  pts.insert(pts.end(), sw.dense.begin(), sw.dense.end());
  std::stable_sort(pts.begin(), pts.end(),
                   [](const SweepPoint& a, const SweepPoint& b) { return a.f < b.f; });
  // The axis labels with the digits the span needs.
  const int labelDecimals =
      std::clamp(2 - static_cast<int>(std::floor(std::log10((fHi - fLo) / 6 * 1e-6))), 3, 9);
  double top = 30;
  for (const SweepPoint& pt : pts) top = std::max(top, std::ceil(pt.rl / 10) * 10);
  top = std::min(top, 50.0);  // a perfect match would flatten the rest
  std::string out = svgOpen(W, 2 * H, "Return loss and VSWR against frequency");
  auto xOf = [&](double f) { return L + (W - L - Rm) * (f - fLo) / (fHi - fLo); };
  const std::vector<std::pair<double, double>> modelled =
      sw.measuredLoad ? modelledSpans(pts, fLo, fHi) : std::vector<std::pair<double, double>>{};
  auto graph = [&](double y0, double vMin, double vMax, const std::string& unit, double step,
                   const std::vector<double>& marks, auto value) {
    const double h = H - T - B;
    auto yOf = [&](double v) {
      return y0 + T + h * (1 - (std::clamp(v, vMin, vMax) - vMin) / (vMax - vMin));
    };
    out += "<rect x=\"" + n(L) + "\" y=\"" + n(y0 + T) + "\" width=\"" + n(W - L - Rm) +
           "\" height=\"" + n(h) + "\" fill=\"#fff\" stroke=\"#000\"/>\n";
    for (const auto& [a, b] : modelled)
      out += "<rect x=\"" + n(xOf(a)) + "\" y=\"" + n(y0 + T) + "\" width=\"" + n(xOf(b) - xOf(a)) +
             "\" height=\"" + n(h) + "\" fill=\"#f3e3c8\"/>\n";
    if (sw.bandHi > sw.bandLo)
      out += "<rect x=\"" + n(xOf(sw.bandLo)) + "\" y=\"" + n(y0 + T) + "\" width=\"" +
             n(xOf(sw.bandHi) - xOf(sw.bandLo)) + "\" height=\"" + n(h) +
             "\" fill=\"#2a9a3a\" fill-opacity=\"0.15\" stroke=\"#2a9a3a\"/>\n";
    out += "<g stroke=\"#ccc\" stroke-width=\"0.6\">\n";
    for (double v = vMin; v <= vMax + 1e-9; v += step)
      out += "<line x1=\"" + n(L) + "\" y1=\"" + n(yOf(v)) + "\" x2=\"" + n(W - Rm) + "\" y2=\"" +
             n(yOf(v)) + "\"/>\n";
    for (int k = 0; k <= 6; ++k) {
      const double f = fLo + k * (fHi - fLo) / 6;
      out += "<line x1=\"" + n(xOf(f)) + "\" y1=\"" + n(y0 + T) + "\" x2=\"" + n(xOf(f)) +
             "\" y2=\"" + n(y0 + T + h) + "\"/>\n";
    }
    out += "</g>\n<g font-size=\"10\" text-anchor=\"end\">\n";
    for (double v = vMin; v <= vMax + 1e-9; v += step)
      out += "<text x=\"" + n(L - 4) + "\" y=\"" + n(yOf(v) + 3) + "\">" + fixed(v, 0, 0) +
             "</text>\n";
    out += "</g>\n<g font-size=\"10\" text-anchor=\"middle\">\n";
    for (int k = 0; k <= 6; ++k) {
      const double f = fLo + k * (fHi - fLo) / 6;
      out += "<text x=\"" + n(xOf(f)) + "\" y=\"" + n(y0 + T + h + 13) + "\">" +
             fixed(f * 1e-6, 0, labelDecimals) + "</text>\n";
    }
    out += "<text x=\"" + n((L + W - Rm) / 2) + "\" y=\"" + n(y0 + T + h + 28) +
           "\">MHz</text>\n</g>\n";
    out += "<text x=\"" + n(L) + "\" y=\"" + n(y0 + T - 6) + "\" font-size=\"11\">" + unit +
           "</text>\n";
    for (double m : marks)
      out += "<line x1=\"" + n(L) + "\" y1=\"" + n(yOf(m)) + "\" x2=\"" + n(W - Rm) + "\" y2=\"" +
             n(yOf(m)) + "\" stroke=\"#c06000\" stroke-dasharray=\"5,3\"/>\n";
    out += "<path d=\"";
    for (std::size_t i = 0; i < pts.size(); ++i)
      putPoint(out, i == 0 ? "M" : " L", xOf(pts[i].f), yOf(value(pts[i])));
    out += "\" fill=\"none\" stroke=\"#0050c0\" stroke-width=\"1.8\"/>\n";
    out += "<line x1=\"" + n(xOf(f0)) + "\" y1=\"" + n(y0 + T) + "\" x2=\"" + n(xOf(f0)) +
           "\" y2=\"" + n(y0 + T + h) + "\" stroke=\"#888\"/>\n";
  };
  graph(0, 0, top, "RL dB", 10, {10, 20}, [](const SweepPoint& p) { return p.rl; });
  graph(H, 1, 5, "VSWR", 1, {}, [](const SweepPoint& p) { return p.vswr; });
  if (!modelled.empty())
    out += "<text x=\"" + n(W - Rm) + "\" y=\"" + n(T - 6) +
           "\" font-size=\"10\" text-anchor=\"end\">shaded: the load's f0 model stands in for "
           "its measurement</text>\n";
  if (sw.bandHi > sw.bandLo)
    out += "<text x=\"" + n(W - Rm) + "\" y=\"" + n(H + T - 6) +
           "\" font-size=\"10\" text-anchor=\"end\">green: the band " +
           fixed(sw.bandLo * 1e-6, 0, labelDecimals) + " to " +
           fixed(sw.bandHi * 1e-6, 0, labelDecimals) + " MHz</text>\n";
  out += "</svg>\n";
  return out;
}

std::string returnLossHistogramSvg(const ReturnLossHistogram& h, int trials) {
  constexpr double W = 660, H = 200, L = 55, Rm = 30, T = 20, B = 40;
  const int bins = static_cast<int>(h.counts.size());
  int most = 1;
  for (int c : h.counts) most = std::max(most, c);
  // The share axis in whole percent, up to the tallest bar.
  const double topPct = std::max(1.0, std::ceil(100.0 * most / std::max(trials, 1)));
  const double pw = W - L - Rm, ph = H - T - B;
  const double hi = h.loDb + bins * h.stepDb;
  auto xOf = [&](double db) { return L + pw * (db - h.loDb) / (hi - h.loDb); };
  auto yOf = [&](double pct) { return T + ph * (1 - pct / topPct); };
  std::string out = svgOpen(W, H, "Histogram of the return loss at f0 of the builds");
  out += "<rect x=\"" + n(L) + "\" y=\"" + n(T) + "\" width=\"" + n(pw) + "\" height=\"" + n(ph) +
         "\" fill=\"#fff\" stroke=\"#000\"/>\n<g fill=\"#0050c0\">\n";
  for (int i = 0; i < bins; ++i) {
    const double pct = 100.0 * h.counts[static_cast<std::size_t>(i)] / std::max(trials, 1);
    if (pct <= 0) continue;
    const double x0 = xOf(h.loDb + i * h.stepDb), x1 = xOf(h.loDb + (i + 1) * h.stepDb);
    out += "<rect x=\"" + n(x0 + 0.5) + "\" y=\"" + n(yOf(pct)) + "\" width=\"" +
           n(std::max(x1 - x0 - 1, 0.5)) + "\" height=\"" + n(T + ph - yOf(pct)) + "\"/>\n";
  }
  out += "</g>\n";
  for (double limit : kYieldLimitsDb)
    if (limit > h.loDb && limit < hi)
      out += "<line x1=\"" + n(xOf(limit)) + "\" y1=\"" + n(T) + "\" x2=\"" + n(xOf(limit)) +
             "\" y2=\"" + n(T + ph) + "\" stroke=\"#c06000\" stroke-dasharray=\"5,3\"/>\n";
  out += "<g font-size=\"10\" text-anchor=\"middle\">\n";
  const int labelStep = bins > 30 ? 5 : bins > 12 ? 2 : 1;
  for (int i = 0; i <= bins; i += labelStep)
    out += "<text x=\"" + n(xOf(h.loDb + i * h.stepDb)) + "\" y=\"" + n(T + ph + 13) + "\">" +
           fixed(h.loDb + i * h.stepDb, 0, 0) + "</text>\n";
  out += "<text x=\"" + n(L + pw / 2) + "\" y=\"" + n(T + ph + 28) +
         "\">return loss at f0, dB</text>\n</g>\n<g font-size=\"10\" text-anchor=\"end\">\n";
  const double pctStep = topPct > 10 ? std::ceil(topPct / 5) : topPct > 5 ? 2 : 1;
  for (double v = 0; v <= topPct + 1e-9; v += pctStep)
    out +=
        "<text x=\"" + n(L - 4) + "\" y=\"" + n(yOf(v) + 3) + "\">" + fixed(v, 0, 0) + "</text>\n";
  out += "</g>\n<text x=\"" + n(L) + "\" y=\"" + n(T - 6) +
         "\" font-size=\"11\">% of builds</text>\n</svg>\n";
  return out;
}

namespace {

// A two-terminal symbol drawn from (0,0) to (70,0).
std::string symbol(const Part& part) {
  const std::string lead1 = "<path d=\"M0,0 H15\"/>", lead2 = "<path d=\"M55,0 H70\"/>";
  std::string s;
  const double strayEnd = part.e.strayH > 0 ? 12 : 0;  // room for the stray inductor
  if (isInductor(part.e.kind)) {
    s = "<path d=\"M0,0 H15 a5,5 0 0,1 10,0 a5,5 0 0,1 10,0 a5,5 0 0,1 10,0 a5,5 0 0,1 10,0 "
        "H70\"/>";
  } else if (isCapacitor(part.e.kind)) {
    if (strayEnd > 0) {
      s = "<path d=\"M0,0 H22 M30,0 H38 a3,3 0 0,1 6,0 a3,3 0 0,1 6,0 H70 M22,-10 V10 M30,-10 "
          "V10\"/>";
    } else {
      s = "<path d=\"M0,0 H31 M39,0 H70 M31,-10 V10 M39,-10 V10\"/>";
    }
  } else {
    s = lead1 + "<rect x=\"15\" y=\"-5\" width=\"40\" height=\"10\" fill=\"#fff\"/>" + lead2;
  }
  return s;
}

}  // namespace

std::string ladderSchematicSvg(const std::vector<Part>& parts) {
  const double step = 80, x0 = 60, rail = 40, ground = 125;
  const double w = x0 * 2 + step * static_cast<double>(parts.size());
  std::string out = svgOpen(w, 150, "Schematic of the network");
  out += "<g stroke=\"#000\" stroke-width=\"1.5\" fill=\"none\">\n";
  double x = x0;
  out += "<circle cx=\"" + n(x - 10) + "\" cy=\"" + n(rail) + "\" r=\"4\"/>\n";
  out += "<path d=\"M" + n(x - 6) + "," + n(rail) + " H" + n(x) + "\"/>\n";
  std::string labels;
  for (const Part& part : parts) {
    if (isShunt(part.e.kind)) {
      out += "<path d=\"M" + n(x) + "," + n(rail) + " H" + n(x + step) + "\"/>\n";
      const double xs = x + step / 2;
      out += "<circle cx=\"" + n(xs) + "\" cy=\"" + n(rail) + "\" r=\"2\" fill=\"#000\"/>\n";
      out += "<g transform=\"translate(" + n(xs) + "," + n(rail + 7.5) + ") rotate(90)\">" +
             symbol(part) + "</g>\n";
      out += "<path d=\"M" + n(xs) + "," + n(rail) + " V" + n(rail + 7.5) + " M" + n(xs) + "," +
             n(rail + 77.5) + " V" + n(ground) + "\"/>\n";
      labels += "<text x=\"" + n(xs + 14) + "\" y=\"" + n(rail + 46) + "\">" +
                htmlEscape(part.name) + "</text>\n";
    } else {
      out += "<path d=\"M" + n(x) + "," + n(rail) + " H" + n(x + 5) + " M" + n(x + 75) + "," +
             n(rail) + " H" + n(x + step) + "\"/>\n";
      out +=
          "<g transform=\"translate(" + n(x + 5) + "," + n(rail) + ")\">" + symbol(part) + "</g>\n";
      labels += "<text x=\"" + n(x + step / 2) + "\" y=\"" + n(rail - 16) +
                "\" text-anchor=\"middle\">" + htmlEscape(part.name) + "</text>\n";
    }
    x += step;
  }
  out += "<circle cx=\"" + n(x + 10) + "\" cy=\"" + n(rail) + "\" r=\"4\"/>\n";
  out += "<path d=\"M" + n(x) + "," + n(rail) + " H" + n(x + 6) + "\"/>\n";
  out += "<path d=\"M" + n(x0 - 10) + "," + n(ground) + " H" + n(x + 10) + "\"/>\n</g>\n";
  out += "<g font-size=\"12\">\n" + labels;
  out += "<text x=\"" + n(x0 - 10) + "\" y=\"" + n(rail - 16) +
         "\" text-anchor=\"middle\">Load</text>\n";
  out += "<text x=\"" + n(x + 10) + "\" y=\"" + n(rail - 16) +
         "\" text-anchor=\"middle\">Device</text>\n";
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace zv::report
