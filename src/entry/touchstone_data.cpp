#include "entry/touchstone_data.h"

#include <algorithm>
#include <cmath>

#include "screen/format.h"

namespace zv {

using Complex = std::complex<double>;

namespace {

// Index of the point at or below f (f inside the range), with f moved onto
// an end point when it lies within a relative 1e-9 of it: a frequency typed
// in MHz and one written in GHz differ in the last bits.
template <class P>
bool bracket(const std::vector<P>& pts, double& f, std::size_t& i) {
  if (pts.empty() || !std::isfinite(f)) return false;
  const double lo = pts.front().frequency, hi = pts.back().frequency;
  if (std::fabs(f - lo) <= 1e-9 * std::fabs(lo)) f = lo;
  if (std::fabs(f - hi) <= 1e-9 * std::fabs(hi)) f = hi;
  if (f < lo || f > hi) return false;
  i = 0;
  while (i + 1 < pts.size() && pts[i + 1].frequency <= f) ++i;
  return true;
}

double weight(double f, double fa, double fb) { return fb > fa ? (f - fa) / (fb - fa) : 0; }

Complex refer(Complex gamma, double R) {
  const double g = (50 - R) / (50 + R);
  return (gamma - g) / (1.0 - g * gamma);
}

}  // namespace

std::string reflectionFault(std::complex<double> s11) {
  const double m = std::abs(s11);
  if (!std::isfinite(m)) return "cannot be referred to 50 ohm";
  if (m > 100) return "|S11| above 100";
  if (std::fabs(m - 1) < 1e-12) return "|S11| of 1 has no impedance";
  return "";
}

namespace {

// The reason a point on 50 ohm is not what typed entry would take, or
// empty.
std::string outOfRange(const TouchstoneData& data, const TouchstonePoint& p) {
  const double m11 = std::abs(p.s11), m12 = std::abs(p.s12), m21 = std::abs(p.s21),
               m22 = std::abs(p.s22);
  if (!std::isfinite(m11) || !std::isfinite(m12) || !std::isfinite(m21) || !std::isfinite(m22))
    return "cannot be referred to 50 ohm";
  if (data.ports == 1) return reflectionFault(p.s11);
  if (m11 > 1) return "|S11| above 1";
  if (m12 > 1) return "|S12| above 1";
  if (m21 > 100) return "|S21| above 100";
  if (m22 > 1) return "|S22| above 1";
  return "";
}

}  // namespace

TouchstonePoint touchstoneOn50(const TouchstoneData& data, const TouchstonePoint& p) {
  if (data.reference == 50) return p;
  if (data.ports == 1) {
    TouchstonePoint q = p;
    q.s11 = refer(p.s11, data.reference);
    return q;
  }
  TouchstonePoint q = renormalise(p, data.reference);
  q.line = p.line;
  return q;
}

bool touchstoneAt(const TouchstoneData& data, double f, TouchstonePoint& out) {
  const auto& pts = data.points;
  std::size_t i = 0;
  if (!bracket(pts, f, i)) return false;
  TouchstonePoint p = pts[i];
  if (pts[i].frequency != f && i + 1 < pts.size()) {
    const TouchstonePoint& a = pts[i];
    const TouchstonePoint& b = pts[i + 1];
    const double t = weight(f, a.frequency, b.frequency);
    p.frequency = f;
    p.s11 = a.s11 + t * (b.s11 - a.s11);
    p.s12 = a.s12 + t * (b.s12 - a.s12);
    p.s21 = a.s21 + t * (b.s21 - a.s21);
    p.s22 = a.s22 + t * (b.s22 - a.s22);
  }
  out = touchstoneOn50(data, p);
  return true;
}

bool touchstoneAtChecked(const TouchstoneData& data, double f, TouchstonePoint& out,
                         TouchstoneError& err) {
  const auto& pts = data.points;
  double fi = f;
  std::size_t i = 0;
  TouchstonePoint p;
  if (!bracket(pts, fi, i) || !touchstoneAt(data, f, p)) {
    // The file's range, as the working frequency is typed.
    const auto mhz = [](double hz) { return fixed(hz * 1e-6, 0, 3); };
    if (pts.empty())
      err = {0, "working frequency outside its range"};
    else if (pts.size() == 1)
      err = {0, "f0 other than the file's " + mhz(pts.front().frequency) + " MHz"};
    else
      err = {0,
             "f0 outside " + mhz(pts.front().frequency) + "-" + mhz(pts.back().frequency) + " MHz"};
    return false;
  }
  for (std::size_t k = i; k <= std::min(i + 1, pts.size() - 1); ++k) {
    if (k > i && pts[i].frequency == fi) break;
    const std::string why = outOfRange(data, touchstoneOn50(data, pts[k]));
    if (!why.empty()) {
      err = {pts[k].line, why};
      return false;
    }
  }
  if (const std::string why = outOfRange(data, p); !why.empty()) {
    err = {pts[i].line, why};
    return false;
  }
  out = p;
  return true;
}

bool touchstoneNoiseAt(const TouchstoneData& data, double f, NoiseParams& out, std::string& why) {
  const auto& pts = data.noise;
  if (pts.empty()) {
    why = "no noise data in the file";
    return false;
  }
  std::size_t i = 0;
  if (!bracket(pts, f, i)) {
    why = "f0 outside the noise data";
    return false;
  }
  const TouchstoneNoisePoint& a = pts[i];
  const TouchstoneNoisePoint& b = i + 1 < pts.size() ? pts[i + 1] : pts[i];
  const double t = weight(f, a.frequency, b.frequency);
  const double nf = a.nfminDb + t * (b.nfminDb - a.nfminDb);
  const Complex g = a.gammaOpt + t * (b.gammaOpt - a.gammaOpt);
  const double rn = a.rn + t * (b.rn - a.rn);
  out.nfminDb = nf;
  out.gammaOpt = refer(g, data.reference);
  out.rnOhm = rn * data.reference;
  if (!std::isfinite(std::abs(out.gammaOpt)) || !(std::abs(out.gammaOpt) < 1)) {
    why = "Gamma opt cannot be referred to 50 ohm";
    return false;
  }
  return true;
}

TouchstonePoint renormalise(const TouchstonePoint& p, double R) {
  const double g = (50 - R) / (50 + R);
  // A = S - gI, B = I - gS; S' = A B^-1.
  const Complex a11 = p.s11 - g, a12 = p.s12, a21 = p.s21, a22 = p.s22 - g;
  const Complex b11 = 1.0 - g * p.s11, b12 = -g * p.s12, b21 = -g * p.s21, b22 = 1.0 - g * p.s22;
  const Complex det = b11 * b22 - b12 * b21;
  TouchstonePoint q;
  q.frequency = p.frequency;
  q.line = p.line;
  if (!(std::abs(det) > 1e-12)) {
    // B is singular: no 50 ohm description exists.
    const double nan = std::nan("");
    q.s11 = q.s12 = q.s21 = q.s22 = Complex(nan, nan);
    return q;
  }
  const Complex i11 = b22 / det, i12 = -b12 / det, i21 = -b21 / det, i22 = b11 / det;
  q.s11 = a11 * i11 + a12 * i21;
  q.s12 = a11 * i12 + a12 * i22;
  q.s21 = a21 * i11 + a22 * i21;
  q.s22 = a21 * i12 + a22 * i22;
  return q;
}

}  // namespace zv
