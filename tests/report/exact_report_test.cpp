// The report's figures against independent references: band edges against
// the closed form of a single tuned match, part stress against a hand
// derivation and the power balance, harmonics against a chain-matrix
// evaluation, and the figures an engineer reads through the real binary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "report/charts.h"
#include "report/circuit.h"
#include "report/design_report.h"
#include "report/network_record.h"
#include "report/report_capture.h"
#include "report/stress.h"
#include "report_fixtures.h"

namespace zv::report {
namespace {

using namespace zv::report::test;
namespace fs = std::filesystem;

// A working Q typed absurdly high (the session fuzzer's 7e14) asks for scan
// steps below the resolution of f0 itself: the search still ends, with a
// band no wider than its refinement.
TEST(ExactBand, AHugeWorkingQStillEnds) {
  const double R = 50, X = R / 2e6;
  const std::vector<Part> parts{ind(Element::ShuntL, X, "L"), cap(Element::ShuntC, X, "Ct")};
  const Termination t = Termination::fromImpedance({R, 0}, kF0);
  for (double Qw : {1e6, 7.157e14, 1e300}) {
    const Band b = bandAround(parts, t, t, kF0, 20, 0.2 * kF0, 5 * kF0, Qw);
    ASSERT_TRUE(b.found) << Qw;
    EXPECT_LT(b.fHi - b.fLo, 1e-4 * kF0) << Qw;
    EXPECT_LE(b.fLo, kF0);
    EXPECT_GE(b.fHi, kF0);
  }
}

// A tank (L and C, each of reactance X at f0) across a matched R-R line:
// Gamma = -jBR / (2 + jBR) with B = (u - 1/u) / X, u = f / f0, so |Gamma|
// = g where u - 1/u = +-k, k = 2 g X / (R sqrt(1 - g^2)).
TEST(ExactBand, EdgesAreTheRootsOfTheReturnLossCurveAtAnyQ) {
  const double R = 50;
  for (double Qw : {3.0, 10.0, 100.0, 400.0}) {
    const double X = R / (2 * Qw);
    const std::vector<Part> parts{ind(Element::ShuntL, X, "L"), cap(Element::ShuntC, X, "Ct")};
    const Termination t = Termination::fromImpedance({R, 0}, kF0);
    const Sweep sw = sweepNetwork(parts, t, t, kF0, Qw);
    for (const auto& [threshold, band] : {std::pair{10.0, sw.bw10}, std::pair{20.0, sw.bw20}}) {
      const double g = std::pow(10, -threshold / 20);
      const double k = 2 * g * X / (R * std::sqrt(1 - g * g));
      const double uHi = (k + std::sqrt(k * k + 4)) / 2, uLo = 1 / uHi;
      ASSERT_TRUE(band.found && !band.loOpen && !band.hiOpen) << Qw;
      EXPECT_NEAR(band.fLo / kF0, uLo, 1e-6) << Qw << " " << threshold;
      EXPECT_NEAR(band.fHi / kF0, uHi, 1e-6) << Qw << " " << threshold;
    }
    // Both 10 dB edges lie inside the span with the grid landing on f0 and
    // dense points around them.
    EXPECT_LT(sw.fLo, sw.bw10.fLo);
    EXPECT_GT(sw.fHi, sw.bw10.fHi);
    std::size_t near = 0;
    for (const SweepPoint& p : sw.dense)
      near += std::fabs(p.f - sw.bw10.fHi) < 0.5 * (sw.bw10.fHi - sw.bw10.fLo);
    EXPECT_GE(near, 20u) << Qw;
  }
  // A broadband design's 10 dB edges beyond 0.7 .. 1.3 f0 widen the span.
  const double X = 50.0 / (2 * 0.3);
  const std::vector<Part> wide{ind(Element::ShuntL, X, "L"), cap(Element::ShuntC, X, "Ct")};
  const Termination t = Termination::fromImpedance({50, 0}, kF0);
  const Sweep sw = sweepNetwork(wide, t, t, kF0, 0.3);
  ASSERT_TRUE(sw.bw10.found && !sw.bw10.loOpen && !sw.bw10.hiOpen);
  EXPECT_LT(sw.bw10.fLo, 0.7 * kF0);
  EXPECT_GT(sw.bw10.fHi, 1.3 * kF0);
  EXPECT_LT(sw.fLo, sw.bw10.fLo);
  EXPECT_GT(sw.fHi, sw.bw10.fHi);
}

TEST(EntryModels, ParallelEntryIsModelledInParallelAndSeriesInSeries) {
  struct Case {
    Complex z;
    bool parallel;
  };
  for (const Case& c : {Case{{193.1, -36.4}, true}, Case{{20, 45}, true}, Case{{50, -80}, false},
                        Case{{30, 0}, true}, Case{{0, 25}, true}}) {
    const Termination t = Termination::model(c.z, c.parallel, kF0);
    EXPECT_EQ(t.parallel, c.parallel);
    EXPECT_NEAR(std::abs(t.at(kF0) - c.z), 0, 1e-9 * std::abs(c.z)) << c.z;
    // At 2 f0 the reactive element alone has moved, in its own form.
    const Complex y0 = 1.0 / c.z;
    Complex expect;
    if (c.parallel) {
      const double b = y0.imag(), b2 = b > 0 ? 2 * b : b / 2;  // C doubles, L halves
      expect = 1.0 / Complex(y0.real(), b2);
    } else {
      const double x = c.z.imag(), x2 = x > 0 ? 2 * x : x / 2;
      expect = {c.z.real(), x2};
    }
    EXPECT_NEAR(std::abs(t.at(2 * kF0) - expect), 0, 1e-9 * std::abs(expect)) << c.z;
  }
}

TEST(BuiltParts, ANegativeCapacitorBecomesTheInductorOfItsReactance) {
  // -53.05 pF at 100 MHz is +30 ohm: 47.75 nH; with a stray the stray's
  // reactance joins it.
  const double c = -1 / (kW0 * 30);
  const std::vector<Part> parts{{"Cc", {Element::SeriesC, c, 0}},
                                {"Ct", {Element::ShuntC, 1 / (kW0 * 50), 0}},
                                {"C1", {Element::ShuntC, c, 2e-9}}};
  const BuiltParts b = partsAsBuilt(parts, kF0);
  ASSERT_EQ(b.parts.size(), 3u);
  EXPECT_TRUE(b.replaced[0] && !b.replaced[1] && b.replaced[2]);
  EXPECT_EQ(b.parts[0].e.kind, Element::SeriesL);
  EXPECT_EQ(b.parts[2].e.kind, Element::ShuntL);
  EXPECT_NEAR(b.parts[0].e.value, 47.7465e-9, 1e-13);
  EXPECT_EQ(b.parts[0].name, "Cc");
  for (std::size_t k = 0; k < parts.size(); ++k)
    EXPECT_NEAR(std::abs(partImpedance(b.parts[k], kF0, kF0) - partImpedance(parts[k], kF0, kF0)),
                0, 1e-9);
}

TEST(PartStress, AnLSectionAsDerivedByHand) {
  // 50 ohm load, Ct of -25 ohm across it, L of 20 ohm in series. 1 W in
  // 50 ohm: 7.071 V rms across Ct (10 V peak), 0.2828 A in Ct, 0.1414 A in
  // the load, 0.3162 A through L (8.944 V peak); -2 VAr and +2 VAr.
  NetworkRecord r = sampleLadders()[0].rec;
  const auto rows = buildCircuit(r).stress;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Ct");
  EXPECT_NEAR(rows[0].vPeak, 10, 1e-9);
  EXPECT_NEAR(rows[0].iRms, std::sqrt(0.08), 1e-9);
  EXPECT_NEAR(rows[0].var, -2, 1e-9);
  EXPECT_NEAR(rows[1].vPeak, std::sqrt(2.0) * std::sqrt(0.1) * 20, 1e-9);
  EXPECT_NEAR(rows[1].iRms, std::sqrt(0.1), 1e-9);
  EXPECT_NEAR(rows[1].var, 2, 1e-9);
}

TEST(PartStress, ReactivePowersBalanceWhatTheInputTakes) {
  // Lossless and without strays, 1 W enters the network and the parts'
  // VAr with the load's add up to the input's: Im(Zin) / Re(Zin) per watt.
  for (const NamedLadder& l : sampleLadders()) {
    bool stray = false;
    for (const Part& p : l.rec.parts) stray = stray || p.e.strayH > 0;
    if (stray) continue;
    const NetworkRecord& r = l.rec;
    double var = r.loadEntered.imag() / r.loadEntered.real();
    for (const StressRow& s : buildCircuit(r).stress) {
      var += s.var;
      EXPECT_TRUE(std::isfinite(s.vPeak) && std::isfinite(s.iRms)) << l.name;
    }
    const Complex zIn = inputImpedance(r.parts, r.loadEntered, kF0, kF0);
    EXPECT_NEAR(var, zIn.imag() / zIn.real(), 1e-9 * (1 + std::fabs(var))) << l.name;
  }
}

// The transducer gain by chain matrices from the device to the load, with
// each termination's impedance as a fixed value.
double chainGain(const std::vector<Part>& parts, Complex zl, Complex zs, double f) {
  Complex A = 1, B = 0, C = 0, D = 1;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    const Complex z = partImpedance(*it, f, kF0);
    Complex a = 1, b = 0, c = 0, d = 1;
    if (isShunt(it->e.kind))
      c = 1.0 / z;
    else
      b = z;
    const Complex nA = A * a + B * c, nB = A * b + B * d, nC = C * a + D * c, nD = C * b + D * d;
    A = nA, B = nB, C = nC, D = nD;
  }
  const Complex den = A * zl + B + C * zs * zl + D * zs;
  return 4 * zs.real() * zl.real() / std::norm(den);
}

TEST(Harmonics, AgreeWithAChainMatrixEvaluation) {
  for (const NamedLadder& l : sampleLadders()) {
    const NetworkRecord& r = l.rec;
    const BuiltCircuit built = buildCircuit(r);
    const Termination load = built.loadModel, dev = built.device;
    const auto& rows = built.harmonics;
    ASSERT_EQ(rows.size(), 4u);
    const double g0 = chainGain(r.parts, load.at(kF0), dev.at(kF0), kF0);
    for (const HarmonicRow& h : rows) {
      const double f = h.n * kF0;
      const double g = chainGain(r.parts, load.at(f), dev.at(f), f);
      EXPECT_NEAR(h.attenuationDb, 10 * std::log10(g0 / g), 1e-9) << l.name << " " << h.n;
    }
  }
  // The L section (shunt C, series L) is a low-pass: its attenuation grows.
  const auto lp = buildCircuit(sampleLadders()[0].rec).harmonics;
  for (std::size_t k = 1; k < lp.size(); ++k)
    EXPECT_GT(lp[k].attenuationDb, lp[k - 1].attenuationDb);
}

TEST(ExactReport, RealisationFiguresBelowTheWorkingQAreFlaggedBesideThem) {
  ReportInput in;
  in.network = sampleLadders()[0].rec;  // working Q 3
  RealisationRecord real;
  real.kind = "Air-core coil";
  real.figures = {{"Unloaded Q", "2.1"},
                  {"Efficiency", "-42.9 %"},
                  {"Circuit loss", "-1.55 dB"},
                  {"Turns", "4.5"}};
  real.QuL = 2.1;
  in.network->realisation = real;
  const std::string html = reportHtml(buildReport(in), "t", "<pre class=\"screen\"></pre>");
  EXPECT_NE(html.find("<td>-42.9 % <b>(not physical)</b></td>"), std::string::npos);
  EXPECT_NE(html.find("<td>-1.55 dB <b>(not physical)</b></td>"), std::string::npos);
  EXPECT_NE(html.find("<td>4.5</td>"), std::string::npos);
  EXPECT_NE(html.find("unloaded Q is below the working Q 3.00"), std::string::npos);
  // A physical realisation carries no flag.
  in.network->realisation->figures = {{"Efficiency", "93.0 %"}, {"Circuit loss", "0.32 dB"}};
  EXPECT_EQ(reportHtml(buildReport(in), "t", "").find("not physical"), std::string::npos);
}

// One design through the real binary with a print-screen at its end: the
// report page.
std::string reportOf(const std::string& keys, const std::string& args = "") {
  const fs::path dir = fs::temp_directory_path() / ("zv-exact-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "keys") << keys;
  const std::string cmd = "cd '" + dir.string() + "' && '" + std::string(ZV_BINARY) + "' " + args +
                          " < keys > /dev/null 2> err";
  if (std::system(cmd.c_str()) == -1) return {};
  std::string html;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".html") {
      std::ifstream in(e.path(), std::ios::binary);
      html.assign((std::istreambuf_iterator<char>(in)), {});
    }
  fs::remove_all(dir);
  return html;
}

TEST(ExactReport, WhatTheEngineerReadsThroughTheBinary) {
  struct Case {
    const char* what;
    std::string keys, args;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"A at Q 100: the 20 dB width of the continuous curve",
       " 100\nLOAD\nzs50\n0\nnnDUT\nzs10\n0\nna100\n0\n\x10",
       "",
       {"99.900 to 100.101 MHz: 0.201 MHz (0.201 % of f0)", "series form: 50.000 &Omega;",
        "at 100 W"}},
      {"a negative Cc built as its inductor and rounded as one",
       " 100\nLOAD\nzs50\n-80\nnnDUT\nzs10\n0\nna3\n0\n\x10",
       "--power 50",
       {"-53.05 pF", "<b>47.75 nH inductor</b> (negative capacitor)",
        "<tr><td><b>Cc</b> (an inductor in its place)</td><td>47.75 nH</td><td>47.00 "
        "nH</td><td>47.00 nH</td></tr>",
        // 6 V peak, 0.1414 A at 1 W; times sqrt(50) at 50 W.
        "<tr><td><b>Cc</b></td><td>6.000 V</td><td>0.1414 A</td><td>0.6000</td><td>42.43 V</td>"
        "<td>1.000 A</td><td>30.00</td></tr>",
        "V peak at 50 W"}},
      {"a 0.5 MHz design in parallel form: the digits its band needs",
       " 0.5\nLOAD\nzp200\n-300\nnnDUT\nzs10\n0\nna100\n0\n\x10",
       "",
       {"parallel form: 200.000 &Omega; across 300.", "0.4995 to 0.5005 MHz: 0.00101 MHz",
        "(0.201 % of f0)", "Frequency sweep, 0.3500 to 0.6500 MHz"}},
  };
  for (const Case& c : cases) {
    const std::string html = reportOf(c.keys, c.args);
    ASSERT_FALSE(html.empty()) << c.what;
    for (const std::string& s : c.shown)
      EXPECT_NE(html.find(s), std::string::npos) << c.what << ": " << s;
  }
}

}  // namespace
}  // namespace zv::report

namespace zv::report {
namespace {

using namespace zv::report::test;

// The centre of an SVG arc from its end points and flags (rx = ry, no
// rotation), and whether a point's angle lies on the swept way.
struct ArcCheck {
  double cx, cy;
  bool through;
};
ArcCheck svgArc(double x1, double y1, double r, int large, int sweep, double x2, double y2,
                double mx, double my) {
  const double xp = (x1 - x2) / 2, yp = (y1 - y2) / 2, d2 = xp * xp + yp * yp;
  const double coef = std::sqrt(std::max(0.0, (r * r - d2) / d2)) * (large != sweep ? 1 : -1);
  const double cx = coef * yp + (x1 + x2) / 2, cy = -coef * xp + (y1 + y2) / 2;
  auto ang = [&](double x, double y) { return std::atan2(y - cy, x - cx); };
  auto pos = [](double a) { return a < 0 ? a + 2 * M_PI : a; };
  // Angles grow with the sweep flag set (y downwards).
  double span = pos(ang(x2, y2) - ang(x1, y1)), at = pos(ang(mx, my) - ang(x1, y1));
  if (!sweep) {
    span = pos(ang(x1, y1) - ang(x2, y2));
    at = pos(ang(x1, y1) - ang(mx, my));
  }
  return {cx, cy, at <= span};
}

TEST(SmithChart, EveryMoveIsTheTrueArcOnItsCircleTheWayTheElementGoes) {
  for (const NamedLadder& l : sampleLadders()) {
    const NetworkRecord& r = l.rec;
    const SmithPath path = smithPath(r.parts, r.loadEntered, r.devEntered, kF0);
    const std::string svg = smithNetworkSvg(path);
    std::size_t from = 0;
    for (const SmithSegment& seg : path.segments) {
      ASSERT_TRUE(seg.onCircle) << l.name << " " << seg.name;
      for (Complex g : seg.gamma) EXPECT_NEAR(std::abs(g - seg.centre), seg.radius, 1e-9);
      const std::size_t at = svg.find(" A", svg.find("<path d=\"M", from));
      ASSERT_NE(at, std::string::npos) << l.name << " " << seg.name;
      from = at;
      double x1, y1, rr, rot, x2, y2;
      int large, sweep;
      const std::size_t m = svg.rfind("M", at);
      ASSERT_EQ(std::sscanf(svg.c_str() + m, "M%lf,%lf A%lf,%*f %lf %d,%d %lf,%lf", &x1, &y1, &rr,
                            &rot, &large, &sweep, &x2, &y2),
                8);
      const Complex mid = seg.gamma[seg.gamma.size() / 2];
      const ArcCheck c =
          svgArc(x1, y1, rr, large, sweep, x2, y2, 220 + 190 * mid.real(), 210 - 190 * mid.imag());
      EXPECT_NEAR(c.cx, 220 + 190 * seg.centre.real(), 0.05) << l.name << " " << seg.name;
      EXPECT_NEAR(c.cy, 210, 0.05) << l.name << " " << seg.name;
      EXPECT_TRUE(c.through) << l.name << " " << seg.name;
    }
  }
}

TEST(SmithChart, TheInputLocusMeetsTheConjugateDeviceAtF0AndMarksTheEdges) {
  const NetworkRecord r = sampleLadders()[0].rec;
  const BuiltCircuit built = buildCircuit(r);
  const Termination load = built.loadModel, dev = built.device;
  const Sweep sw = sweepNetwork(r.parts, load, dev, kF0, r.workingQ);
  const SmithLocus l = smithLocus(r.parts, load, sw, kF0);
  EXPECT_NEAR(std::abs(l.atF0 - gammaOf(std::conj(r.devEntered), kSmithZ0)), 0, 1e-9);
  ASSERT_TRUE(l.edgeLo && l.edgeHi);
  // At a 10 dB edge the device sees |Gamma| = 10^-0.5 against its own impedance.
  for (double f : {l.fLo, l.fHi}) EXPECT_NEAR(returnLossAt(r.parts, load, dev, f, kF0), 10, 1e-4);
  EXPECT_EQ(l.gamma.size(), sw.points.size() + sw.dense.size());
  const std::string svg = smithNetworkSvg(smithPath(r.parts, r.loadEntered, r.devEntered, kF0), &l);
  EXPECT_NE(svg.find(">f0</text>"), std::string::npos);
  EXPECT_NE(svg.find(" MHz (10 dB)</text>"), std::string::npos);
}

}  // namespace
}  // namespace zv::report

namespace zv::report {
namespace {

TEST(AmplifierReport, GainsStabilityWarningsAndTheSourceHandedOn) {
  // A potentially unstable device: GammaS = 0.9 puts the output at
  // |Gamma_out| = |0.5 + 0.75 * 0.9| / |1 - 0.45| = 2.136.
  AmplifierRecord a;
  a.f0 = 100e6;
  a.s11 = 0.5, a.s12 = 0.2, a.s21 = 5, a.s22 = 0.5;
  a.K = (1 + 0.75 * 0.75 - 0.25 - 0.25) / (2 * 0.2 * 5);
  a.gammaS = 0.9;
  a.gammaL = 0;
  a.matched = true;
  ReportInput in;
  in.amplifier = a;
  std::string html = reportHtml(buildReport(in), "t", "");
  EXPECT_NE(html.find("<td>Maximum available gain MAG</td><td>none: not unconditionally stable"),
            std::string::npos);
  EXPECT_NE(html.find("<td>Maximum stable gain MSG</td><td>13.98 dB</td>"), std::string::npos);
  EXPECT_NE(html.find("Warning: in the unstable region</b> (|&Gamma;out| = 2.136 &gt; 1)"),
            std::string::npos);
  EXPECT_EQ(html.find("|&Gamma;in| ="), std::string::npos);
  // Inside the stable region no warning stands.
  in.amplifier->gammaS = 0.1;
  EXPECT_EQ(reportHtml(buildReport(in), "t", "").find("unstable region"), std::string::npos);
}

TEST(AmplifierReport, AGainDesignThroughTheBinarySaysWhichSourceTheNetworksGet) {
  const std::string html = reportOf(
      " 1100\nload\nzs50\n0\nnnFET\nsfn0.6\n-60\n0.04\n50\n4\n120\n0.7\n-25\nig15\n0.5\n20\n\x10");
  ASSERT_FALSE(html.empty());
  for (const char* s :
       {"<td>Maximum available gain MAG</td><td>17.24 dB</td>",
        "<td>Maximum stable gain MSG</td><td>20.00 dB</td>",
        "<td>0.564 &ang; 71.6&deg;; the gain design's, not the conjugate match 0.699 &ang; "
        "81.3&deg;",
        "19.984 &minus; j54.084 &Omega;; from the simultaneous conjugate match",
        // The L-match sections as the screen shows them (2.4 pF, 6.4 nH; 2.1 pF, 11.5 nH).
        "<td>series C 2.397 pF, shunt L 6.400 nH</td>",
        "<td>Output L-match</td><td>series C 2.089 pF"})
    EXPECT_NE(html.find(s), std::string::npos) << s;
}

}  // namespace
}  // namespace zv::report

namespace zv::report {
namespace {

TEST(ReportPower, TheCommandLineThenTheTubeStageThenOneHundredWatts) {
  Session s;
  s.st.record.network = sampleLadders()[0].rec;
  struct Case {
    double option, tube, expect;
  };
  for (const Case& c :
       {Case{0, 0, 100}, Case{0, 640, 640}, Case{25, 640, 25}, Case{1500, 0, 1500}}) {
    s.st.powerOptionW = c.option;
    s.st.tubePoutW = c.tube;
    const auto rec = networkFrom(s);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->reportPowerW, c.expect) << c.option << " " << c.tube;
  }
  // The page's columns follow it: voltages with its square root.
  ReportInput in;
  in.network = sampleLadders()[0].rec;
  in.network->reportPowerW = 400;
  const std::string html = reportHtml(buildReport(in), "t", "");
  EXPECT_NE(html.find("<th>V peak at 400 W</th>"), std::string::npos);
  // Ct: 10 V peak at 1 W, 200 V at 400 W; -2 VAr, -800 VAr.
  EXPECT_NE(
      html.find("<td><b>Ct</b></td><td>10.00 V</td><td>0.2828 A</td><td>-2.000</td><td>200.0 V</td>"
                "<td>5.657 A</td><td>-800.0</td>"),
      std::string::npos);
}

}  // namespace
}  // namespace zv::report

namespace zv::report {
namespace {

// The 20 dB edges the simulator finds on a fine sweep of network D (10 to
// 50 ohm at Q 50), with the same parts, against the report's roots.
TEST(ExactBand, NetworkDAtQ50AgreesWithTheSimulatorsCrossings) {
  if (std::system("command -v ngspice >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ngspice";
  const double c1 = 1.591549398e-09, l = 2.301821682e-09, c2 = 3.555964298e-09;
  const std::vector<Part> parts{{"C2", {Element::ShuntC, c2, 0}},
                                {"L", {Element::SeriesL, l, 0}},
                                {"C1", {Element::ShuntC, c1, 0}}};
  const Termination load = Termination::fromImpedance({10, 0}, kF0);
  const Termination dev = Termination::fromImpedance({50, 0}, kF0);
  const Band b = bandAround(parts, load, dev, kF0, 20, 0.2 * kF0, 5 * kF0, 50);
  ASSERT_TRUE(b.found && !b.loOpen && !b.hiOpen);
  auto g = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.12g", v);
    return std::string(buf);
  };
  // A resistive source of 1 V: Gamma = 2 V(dev) - 1.
  const std::string net =
      "network D\nVs src 0 DC 0 AC 1\nRs src dev 50\nC1 dev 0 " + g(c1) + "\nL dev n2 " + g(l) +
      "\nC2 n2 0 " + g(c2) +
      "\nRl n2 0 10\n.ac lin 60001 99700000 100300000\n.control\nrun\n"
      "let rl = -db(2 * v(dev) - 1)\nmeas ac lo when rl=20 cross=1\nmeas ac hi when rl=20 cross=2\n"
      ".endc\n.end\n";
  const fs::path dir = fs::temp_directory_path() / ("zv-exact-d-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "d.cir") << net;
  std::string log;
  if (FILE* p = ::popen(("cd '" + dir.string() + "' && ngspice -b d.cir 2>&1").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) log.append(buf, n);
    ::pclose(p);
  }
  fs::remove_all(dir);
  auto measured = [&](const std::string& name) {
    const std::size_t at = log.find("\n" + name);
    return at == std::string::npos ? -1.0 : std::atof(log.c_str() + log.find('=', at) + 1);
  };
  // The simulator interpolates its crossings between points 1e-7 f0 apart.
  EXPECT_NEAR(b.fLo, measured("lo"), 2e-6 * kF0) << log;
  EXPECT_NEAR(b.fHi, measured("hi"), 2e-6 * kF0) << log;
  EXPECT_NEAR((b.fHi - b.fLo) * 1e-6, 0.278, 0.0005);
}

}  // namespace
}  // namespace zv::report
