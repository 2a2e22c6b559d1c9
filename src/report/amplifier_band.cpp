#include "report/amplifier_band.h"

#include <algorithm>
#include <cmath>

#include "amplifier/noise.h"
#include "report/charts.h"
#include "screen/format.h"
#include "state/constants.h"

namespace zv::report {

namespace {

using Complex = std::complex<double>;

constexpr double kTwoPi = 6.283185307179586;

// A transmission below the floor typed entry takes for zero is taken at
// that floor, its phase kept, as the working frequency's values are: K and
// MSG divide by it.
Complex floored(Complex s) {
  const double m = std::abs(s);
  if (m >= kTypedZero) return s;
  return m > 0 ? s * (kTypedZero / m) : Complex(kTypedZero, 0);
}

// Return loss of a reflection, dB, held to what a page can show: a perfect
// match at 120 dB, a reflection above 1 (negative resistance) negative.
double returnLossDb(Complex g) {
  const double m = std::abs(g);
  if (!std::isfinite(m)) return -120;
  return std::clamp(-20 * std::log10(std::max(m, 1e-6)), -120.0, 120.0);
}

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

void appendRanges(const std::vector<BandRow>& rows, bool (*flag)(const BandRow&),
                  std::vector<FrequencyRange>& out) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!flag(rows[i])) continue;
    std::size_t j = i;
    while (j + 1 < rows.size() && flag(rows[j + 1])) ++j;
    out.push_back({rows[i].f, rows[j].f});
    i = j;
  }
}

}  // namespace

PointStability pointStability(Complex s11, Complex s12, Complex s21, Complex s22) {
  PointStability p;
  s12 = floored(s12);
  s21 = floored(s21);
  const Complex delta = s11 * s22 - s12 * s21;
  const double prod = std::abs(s12 * s21);
  p.deltaMag = std::abs(delta);
  p.K = (1 + std::norm(delta) - std::norm(s11) - std::norm(s22)) / (2 * prod);
  p.mu = (1 - std::norm(s11)) / (std::abs(s22 - delta * std::conj(s11)) + prod);
  p.muPrime = (1 - std::norm(s22)) / (std::abs(s11 - delta * std::conj(s22)) + prod);
  p.K = std::clamp(finiteOr(p.K, 1e12), -1e12, 1e12);
  p.mu = std::clamp(finiteOr(p.mu, 0), -1e12, 1e12);
  p.muPrime = std::clamp(finiteOr(p.muPrime, 0), -1e12, 1e12);
  const double msg = 10 * std::log10(std::abs(s21) / std::abs(s12));
  if (std::isfinite(msg)) p.msgDb = msg;
  if (p.K > 1 && p.deltaMag < 1 && p.msgDb) {
    // MSG (K - sqrt(K^2 - 1)), as MSG / (K + sqrt(K^2 - 1)) for the digits.
    const double mag = msg - 10 * std::log10(p.K + std::sqrt(p.K - 1) * std::sqrt(p.K + 1));
    if (std::isfinite(mag)) p.magDb = mag;
  }
  return p;
}

Complex sectionReflection(const LMatchSection& s, double r0, double f) {
  const double w = kTwoPi * f;
  // Admittance of the series branch r0 + 1/(jwC) and of the shunt inductor.
  const Complex branch(r0, -1 / (w * s.cSer));
  const Complex y = 1.0 / branch + Complex(0, -1 / (w * s.lSh));
  const Complex z = 1.0 / y;
  const Complex g = (z - 50.0) / (z + 50.0);
  return std::isfinite(g.real()) && std::isfinite(g.imag()) ? g : Complex(1, 0);
}

Complex throughSection(const LMatchSection& s, double r0, double f, Complex port) {
  const double w = kTwoPi * f;
  // The port's admittance with the shunt inductor across it, then the
  // series capacitor: all in admittance first, so that a port reflection of
  // 1 (an open) stays finite.
  const Complex yPort = (1.0 - port) / (50.0 * (1.0 + port));
  const Complex yNode = yPort + Complex(0, -1 / (w * s.lSh));
  const Complex z = 1.0 / yNode + Complex(0, -1 / (w * s.cSer));
  const Complex g = (z - r0) / (z + r0);
  return std::isfinite(g.real()) && std::isfinite(g.imag()) ? g : Complex(1, 0);
}

std::optional<AmplifierBand> amplifierBand(const AmplifierRecord& a) {
  if (a.band.empty()) return std::nullopt;
  AmplifierBand b;
  for (const DevicePoint& p : a.band) {
    BandRow r;
    r.f = p.f;
    r.st = pointStability(p.s11, p.s12, p.s21, p.s22);
    b.rows.push_back(r);
  }
  for (std::size_t i = 1; i < b.rows.size(); ++i)
    if (b.rows[i].st.mu < b.rows[b.minMu].st.mu) b.minMu = i;
  appendRanges(
      b.rows, [](const BandRow& r) { return r.st.mu < 1; }, b.unstable);
  b.stabilityBelowFileUnknown = b.rows.front().f > a.f0 / 10;
  if (!a.matched || !a.lMatch) return b;
  // The amplifier as built: each section with its own C and L at every
  // frequency, fed from and loaded by the resistance it matches to; a side
  // without a section sees 50 ohm.
  const LMatchRecord& m = *a.lMatch;
  b.built = true;
  b.r0 = m.r0;
  b.inputSection = m.input.exists;
  b.outputSection = m.output.exists;
  for (std::size_t i = 0; i < b.rows.size(); ++i) {
    BandRow& r = b.rows[i];
    const DevicePoint& p = a.band[i];
    const Complex s12 = floored(p.s12), s21 = floored(p.s21);
    r.gammaS = b.inputSection ? sectionReflection(m.input, m.r0, r.f) : Complex(0, 0);
    r.gammaL = b.outputSection ? sectionReflection(m.output, m.r0, r.f) : Complex(0, 0);
    const Complex gS = r.gammaS, gL = r.gammaL;
    r.gammaIn = p.s11 + s12 * s21 * gL / (1.0 - p.s22 * gL);
    r.gammaOut = p.s22 + s12 * s21 * gS / (1.0 - p.s11 * gS);
    auto finiteC = [](Complex z) {
      return std::isfinite(z.real()) && std::isfinite(z.imag()) ? z : Complex(1e6, 0);
    };
    r.gammaIn = finiteC(r.gammaIn);
    r.gammaOut = finiteC(r.gammaOut);
    r.loopIn = std::min(std::abs(gS * r.gammaIn), 1e6);
    r.loopOut = std::min(std::abs(gL * r.gammaOut), 1e6);
    // GT = |S21|^2 (1 - |GS|^2)(1 - |GL|^2) / |(1 - S11 GS)(1 - S22 GL) - S12 S21 GS GL|^2
    const double gt = std::norm(s21) * (1 - std::norm(gS)) * (1 - std::norm(gL)) /
                      std::norm((1.0 - p.s11 * gS) * (1.0 - p.s22 * gL) - s12 * s21 * gS * gL);
    r.gtDb = std::clamp(finiteOr(10 * std::log10(gt), 200), -200.0, 200.0);
    r.rlInDb =
        returnLossDb(b.inputSection ? throughSection(m.input, m.r0, r.f, r.gammaIn) : r.gammaIn);
    r.rlOutDb = returnLossDb(b.outputSection ? throughSection(m.output, m.r0, r.f, r.gammaOut)
                                             : r.gammaOut);
    double nf = 0;
    if (p.noise && noiseFigureDb(*p.noise, gS, nf) && std::isfinite(nf)) r.nfDb = nf;
  }
  appendRanges(
      b.rows, [](const BandRow& r) { return r.risk(); }, b.oscillationRisk);
  return b;
}

// ---- Charts ----

namespace {

std::string num(double v) {
  std::string s;
  putSvgNumber(s, v);
  return s;
}

struct Curve {
  std::string label, colour;
  std::vector<double> y;  // one per row; NaN where the curve has no value
  bool dashed = false;
};

// One graph of curves against the file's frequencies at y0 in an SVG of
// width W: the frequency axis logarithmic where the file spans more than a
// decade, the flagged rows shaded (each to half way to its neighbours), f0
// as a grey line, `marks` as dashed horizontal lines.
void graph(std::string& out, double y0, const std::vector<double>& f, double f0,
           const std::vector<bool>& shaded, double vMin, double vMax, double step,
           const std::string& unit, const std::vector<double>& marks,
           const std::vector<Curve>& curves) {
  constexpr double W = 660, H = 230, L = 55, Rm = 30, T = 20, B = 40;
  const double h = H - T - B;
  double fLo = f.front(), fHi = f.back();
  fLo = std::min(fLo, f0);
  fHi = std::max(fHi, f0);
  if (!(fHi > fLo)) {
    fLo *= 0.9;
    fHi = fHi * 1.1 + 1;
  }
  const bool logAxis = fLo > 0 && fHi / fLo > 10;
  auto xOf = [&](double v) {
    const double t = logAxis ? std::log(v / fLo) / std::log(fHi / fLo) : (v - fLo) / (fHi - fLo);
    return L + (W - L - Rm) * std::clamp(t, 0.0, 1.0);
  };
  auto yOf = [&](double v) {
    return y0 + T + h * (1 - (std::clamp(v, vMin, vMax) - vMin) / (vMax - vMin));
  };
  out += "<rect x=\"" + num(L) + "\" y=\"" + num(y0 + T) + "\" width=\"" + num(W - L - Rm) +
         "\" height=\"" + num(h) + "\" fill=\"#fff\" stroke=\"#000\"/>\n";
  // Each run of flagged rows as one band, from half way to the row before
  // it to half way to the row after it.
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (!shaded[i]) continue;
    std::size_t j = i;
    while (j + 1 < f.size() && shaded[j + 1]) ++j;
    const double a = i == 0 ? xOf(f[i]) : (xOf(f[i - 1]) + xOf(f[i])) / 2;
    const double c = j + 1 == f.size() ? xOf(f[j]) : (xOf(f[j]) + xOf(f[j + 1])) / 2;
    out += "<rect x=\"" + num(a) + "\" y=\"" + num(y0 + T) + "\" width=\"" +
           num(std::max(c - a, 1.5)) + "\" height=\"" + num(h) + "\" fill=\"#f6c8c8\"/>\n";
    i = j;
  }
  out += "<g stroke=\"#ccc\" stroke-width=\"0.6\">\n";
  for (double v = vMin; v <= vMax + 1e-9; v += step)
    out += "<line x1=\"" + num(L) + "\" y1=\"" + num(yOf(v)) + "\" x2=\"" + num(W - Rm) +
           "\" y2=\"" + num(yOf(v)) + "\"/>\n";
  out += "</g>\n<g font-size=\"10\" text-anchor=\"end\">\n";
  for (double v = vMin; v <= vMax + 1e-9; v += step)
    out += "<text x=\"" + num(L - 4) + "\" y=\"" + num(yOf(v) + 3) + "\">" +
           fixed(v, 0, step < 1 ? 1 : 0) + "</text>\n";
  out += "</g>\n<g font-size=\"10\" text-anchor=\"middle\">\n";
  // The ticks: seven even ones on a linear axis; on a logarithmic one the
  // 1, 2 and 5 of every decade, with the file's ends where too few fall.
  std::vector<double> ticks;
  if (logAxis) {
    for (double dec = std::pow(10.0, std::floor(std::log10(fLo))); dec <= fHi; dec *= 10)
      for (double m : {1.0, 2.0, 5.0})
        if (m * dec >= fLo * (1 - 1e-9) && m * dec <= fHi * (1 + 1e-9)) ticks.push_back(m * dec);
    if (ticks.size() < 3) ticks = {fLo, std::sqrt(fLo * fHi), fHi};
  } else {
    for (int k = 0; k <= 6; ++k) ticks.push_back(fLo + k * (fHi - fLo) / 6);
  }
  for (double fk : ticks) {
    const double mhz = fk * 1e-6;
    const int decimals =
        std::clamp(2 - static_cast<int>(std::floor(std::log10(std::max(mhz, 1e-9)))), 0, 6);
    std::string label = fixed(mhz, 0, decimals);
    // 20.0 as 20: a decade's tick is a round number.
    if (logAxis && label.find('.') != std::string::npos) {
      while (label.back() == '0') label.pop_back();
      if (label.back() == '.') label.pop_back();
    }
    out += "<line x1=\"" + num(xOf(fk)) + "\" y1=\"" + num(y0 + T) + "\" x2=\"" + num(xOf(fk)) +
           "\" y2=\"" + num(y0 + T + h) + "\" stroke=\"#ccc\" stroke-width=\"0.6\"/>\n";
    out += "<text x=\"" + num(xOf(fk)) + "\" y=\"" + num(y0 + T + h + 13) + "\">" + label +
           "</text>\n";
  }
  out += "<text x=\"" + num((L + W - Rm) / 2) + "\" y=\"" + num(y0 + T + h + 28) + "\">MHz" +
         (logAxis ? " (logarithmic)" : "") + "</text>\n</g>\n";
  std::string legend = unit;
  out += "<text x=\"" + num(L) + "\" y=\"" + num(y0 + T - 6) + "\" font-size=\"11\">" + legend +
         "</text>\n";
  double lx = W - Rm;
  for (auto c = curves.rbegin(); c != curves.rend(); ++c) {
    out += "<text x=\"" + num(lx) + "\" y=\"" + num(y0 + T - 6) +
           "\" font-size=\"11\" text-anchor=\"end\" fill=\"" + c->colour + "\">" + c->label +
           "</text>\n";
    lx -= 12 + 7 * static_cast<double>(c->label.size());
  }
  for (double m : marks)
    out += "<line x1=\"" + num(L) + "\" y1=\"" + num(yOf(m)) + "\" x2=\"" + num(W - Rm) +
           "\" y2=\"" + num(yOf(m)) + "\" stroke=\"#c06000\" stroke-dasharray=\"5,3\"/>\n";
  for (const Curve& c : curves) {
    std::string d;
    bool pen = false;
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (!std::isfinite(c.y[i])) {
        pen = false;
        continue;
      }
      d += pen ? " L" : (d.empty() ? "M" : " M");
      putSvgNumber(d, xOf(f[i]));
      d += ',';
      putSvgNumber(d, yOf(c.y[i]));
      pen = true;
    }
    if (d.empty()) continue;
    out += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + c.colour + "\" stroke-width=\"1.8\"" +
           (c.dashed ? " stroke-dasharray=\"6,3\"" : "") + "/>\n";
  }
  out += "<line x1=\"" + num(xOf(f0)) + "\" y1=\"" + num(y0 + T) + "\" x2=\"" + num(xOf(f0)) +
         "\" y2=\"" + num(y0 + T + h) + "\" stroke=\"#888\"/>\n";
  out += "<text x=\"" + num(xOf(f0) + 3) + "\" y=\"" + num(y0 + T + 11) +
         "\" font-size=\"10\" fill=\"#555\">f0</text>\n";
}

std::string svgOpen(double w, double h, const std::string& label) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(w) + "\" height=\"" + num(h) +
         "\" viewBox=\"0 0 " + num(w) + " " + num(h) +
         "\" font-family=\"sans-serif\" role=\"img\" aria-label=\"" + htmlEscape(label) + "\">\n";
}

// Grid lines every `step` from a floor and a ceiling of the values on it.
void span(const std::vector<Curve>& curves, double lo, double hi, double step, double& vMin,
          double& vMax) {
  vMin = lo;
  vMax = hi;
  for (const Curve& c : curves)
    for (double v : c.y) {
      if (!std::isfinite(v)) continue;
      vMin = std::min(vMin, std::floor(v / step) * step);
      vMax = std::max(vMax, std::ceil(v / step) * step);
    }
}

}  // namespace

std::string bandStabilitySvg(const AmplifierBand& band, double f0) {
  std::vector<double> f;
  std::vector<bool> shaded;
  Curve k{"K", "#0050c0", {}}, mu{"&#956;", "#c00000", {}};
  for (const BandRow& r : band.rows) {
    f.push_back(r.f);
    shaded.push_back(r.st.mu < 1);
    k.y.push_back(r.st.K);
    mu.y.push_back(r.st.mu);
  }
  // K and mu of a device far from the edge run off to large values; what
  // matters is the neighbourhood of 1, so the axis ends at 0 and 3.
  std::string out = svgOpen(660, 230, "Stability factors K and mu against frequency");
  graph(out, 0, f, f0, shaded, 0, 3, 0.5, "K, &#956; (shaded: &#956; &lt; 1)", {1}, {k, mu});
  return out + "</svg>\n";
}

std::string bandBuiltSvg(const AmplifierBand& band, double f0) {
  std::vector<double> f;
  std::vector<bool> shaded;
  Curve gt{"GT", "#0050c0", {}}, rin{"RL in", "#c00000", {}}, rout{"RL out", "#008000", {}, true},
      nf{"NF", "#7000a0", {}};
  bool noise = false;
  for (const BandRow& r : band.rows) {
    f.push_back(r.f);
    shaded.push_back(r.risk());
    gt.y.push_back(r.gtDb);
    rin.y.push_back(std::min(r.rlInDb, 40.0));
    rout.y.push_back(std::min(r.rlOutDb, 40.0));
    nf.y.push_back(r.nfDb ? *r.nfDb : NAN);
    noise = noise || r.nfDb.has_value();
  }
  std::string out = svgOpen(660, noise ? 690 : 460,
                            "The amplifier as built: gain, return losses and noise figure");
  double lo = 0, hi = 0;
  span({gt}, -10, 20, 10, lo, hi);
  lo = std::max(lo, -60.0);
  hi = std::min(hi, 60.0);
  graph(out, 0, f, f0, shaded, lo, hi, 10, "GT dB (shaded: could oscillate)", {0}, {gt});
  span({rin, rout}, 0, 30, 10, lo, hi);
  lo = std::max(lo, -20.0);
  graph(out, 230, f, f0, shaded, lo, std::min(hi, 40.0), 10, "Return loss dB", {10}, {rin, rout});
  if (noise) {
    span({nf}, 0, 5, 1, lo, hi);
    hi = std::min(hi, 20.0);
    graph(out, 460, f, f0, shaded, lo, hi, hi - lo > 10 ? 5 : 1, "NF dB", {}, {nf});
  }
  return out + "</svg>\n";
}

}  // namespace zv::report
