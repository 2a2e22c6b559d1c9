#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "markup_check.h"
#include "report/charts.h"
#include "report/design_report.h"
#include "report/netlist.h"
#include "report_fixtures.h"
#include "simulator.h"

namespace zv::report {
namespace {

using namespace zv::report::test;

AmplifierRecord sampleAmplifier() {
  // The conditionally stable device of the worked example (K = 0.55),
  // designed for a load of 0.5 at 30 degrees.
  AmplifierRecord a;
  a.f0 = kF0;
  const double d = M_PI / 180;
  a.s11 = std::polar(0.8, -60 * d);
  a.s12 = std::polar(0.1, 50 * d);
  a.s21 = std::polar(6.0, 120 * d);
  a.s22 = std::polar(0.7, -30 * d);
  a.K = 0.55;
  a.gammaL = std::polar(0.5, 30 * d);
  const Complex delta = a.s11 * a.s22 - a.s12 * a.s21;
  a.gammaS = std::conj((a.s11 - delta * a.gammaL) / (1.0 - a.s22 * a.gammaL));
  a.devChosen = Complex(12, -30);
  a.matched = true;
  return a;
}

TEST(ReportPage, IsWellFormedSelfContainedAndHoldsEverySection) {
  for (const NamedLadder& l : sampleLadders()) {
    ReportInput in;
    in.network = l.rec;
    in.amplifier = sampleAmplifier();
    const std::string html = reportHtml(buildReport(in), "zarvolin-20270305-070809",
                                        "<pre class=\"screen\">A &lt; B</pre>");
    EXPECT_EQ(markupFault(html, true), "") << l.name;
    EXPECT_FALSE(showsNonFinite(html)) << l.name;
    for (const char* outside : {"<script", "src=", "href=", "@import", "url(http", "<link"})
      EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    for (const char* part :
         {"Design record", "Frequency sweep", "Smith chart", "Standard values", "Amplifier design",
          "Bandwidth, return loss &ge; 10 dB", "modelled in the form it was entered",
          "nearest E24 value", "A &lt; B", "@page{margin:12mm}", "@media print{"})
      EXPECT_NE(html.find(part), std::string::npos) << l.name << ": " << part;
    // The paper size is the printer's (Letter or A4), never forced.
    const std::size_t page = html.find("@page{");
    ASSERT_NE(page, std::string::npos);
    EXPECT_EQ(html.substr(page, html.find('}', page) - page).find("size"), std::string::npos);
    for (const Part& p : l.rec.parts)
      EXPECT_NE(html.find("<b>" + p.name + "</b>"), std::string::npos) << p.name;
  }
}

// Names and realisation figures are kept as the program shows them (CP437);
// the page holds them in UTF-8, as the screen copy does.
TEST(ReportPage, TypedCp437TextIsWrittenAsUtf8) {
  ReportInput in;
  in.network = sampleLadders().front().rec;
  in.network->loadName = "1\xE6H<5";  // mu, and a character to escape
  in.network->devName = "T\xF8";      // degree sign
  const std::string html = reportHtml(buildReport(in), "t", "<pre></pre>");
  EXPECT_NE(html.find("Load (1\xC2\xB5H&lt;5) as entered"), std::string::npos);
  EXPECT_NE(html.find("Device (T\xC2\xB0) as entered"), std::string::npos);
  EXPECT_EQ(markupFault(html, true), "");
  for (std::size_t i = 0; i < html.size(); ++i) {
    const auto c = static_cast<unsigned char>(html[i]);
    if (c < 0x80) continue;
    const std::size_t n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : 0;
    ASSERT_GT(n, 0u) << "not UTF-8 at " << i;
    for (std::size_t k = 1; k <= n; ++k)
      ASSERT_EQ(static_cast<unsigned char>(html[i + k]) & 0xC0, 0x80) << "not UTF-8 at " << i;
    i += n;
  }
}

TEST(ReportPage, ARealisationsUnloadedQsGiveTheLossySweep) {
  ReportInput in;
  in.network = sampleLadders()[1].rec;  // Cc, Ct, L
  EXPECT_EQ(reportHtml(buildReport(in), "t", "").find("Insertion loss"), std::string::npos);
  in.network->realisation = RealisationRecord{
      "Air-core coil", {{"Turns", "4.2"}, {"Qu", "180"}}, 180, 500, 0, 0, {}, {}, {}, {}};
  const std::string html = reportHtml(buildReport(in), "t", "");
  EXPECT_NE(html.find("<h3>Air-core coil</h3>"), std::string::npos);
  EXPECT_NE(html.find("<td>Turns</td><td>4.2</td>"), std::string::npos);
  EXPECT_NE(html.find("Insertion loss at f0"), std::string::npos);
  const std::vector<Part> lossy = lossyParts(*in.network, in.network->parts);
  EXPECT_EQ(lossy[0].Qu, 0);    // Cc keeps no loss
  EXPECT_EQ(lossy[1].Qu, 500);  // the tuning capacitor
  EXPECT_EQ(lossy[2].Qu, 180);  // the inductor
  EXPECT_EQ(markupFault(html, true), "");
}

TEST(ReportPage, EverySvgStandsAloneAsWellFormedXml) {
  const auto ladders = sampleLadders();
  const NetworkRecord& r = ladders[3].rec;
  const Sweep sw = sweepNetwork(r.parts, Termination::fromImpedance(r.loadEntered, kF0),
                                Termination::fromImpedance(r.devEntered, kF0), kF0);
  const AmplifierRecord a = sampleAmplifier();
  const std::string svgs[] = {
      sweepPlotSvg(sw, kF0), smithNetworkSvg(smithPath(r.parts, r.loadEntered, r.devEntered, kF0)),
      smithAmplifierSvg(amplifierChart(a.s11, a.s12, a.s21, a.s22, a.gammaS, a.gammaL)),
      ladderSchematicSvg(r.parts), ladderSchematicSvg({})};
  for (const std::string& svg : svgs) {
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_EQ(markupFault(svg, false), "") << svg.substr(0, 200);
    EXPECT_FALSE(showsNonFinite(svg));
  }
}

TEST(SvgNumber, IsToCharsWithTwoDecimalsHeldToAMillion) {
  auto reference = [](double v) {
    if (!std::isfinite(v)) v = 0;
    v = std::clamp(v, -1e6, 1e6);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
  };
  auto fast = [](double v) {
    std::string s = "x";  // appended to what is there
    putSvgNumber(s, v);
    return s.substr(1);
  };
  // Ties to even on the exact value (0.125, 0.375), just beside them, the
  // sign of a negative zero and of what rounds to zero, the clamp, and what
  // is not finite.
  const double cases[] = {0.125, 0.375, -0.125, 2.675,     1.005,   std::nextafter(0.125, 1.0),
                          -0.0,  0.0,   -0.001, 1e-300,    -5e-324, 999999.995,
                          1e6,   -1e6,  3e7,    -1e300,    0.005,   0.015,
                          9.995, 199.5, NAN,    -INFINITY, INFINITY};
  for (double v : cases) EXPECT_EQ(fast(v), reference(v)) << v;
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    double v = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng),
                          static_cast<int>(rng() % 40) - 20);
    if (i % 3 == 0) v = (static_cast<double>(rng() % 2000000) - 1e6) / 8;  // exact eighths
    ASSERT_EQ(fast(v), reference(v)) << v;
  }
}

TEST(ReportPage, DegenerateDesignsStillGiveNumbers) {
  // A negative capacitance (a load reactance beyond what Cc can cancel), a
  // short and an open, an active device.
  std::vector<Part> parts{{"Cc", {Element::SeriesC, -5e-12, 0}},
                          {"C2", {Element::ShuntC, 0, 0}},
                          {"C1", {Element::SeriesC, INFINITY, 2e-9}},
                          {"L", {Element::ShuntL, INFINITY, 0}}};
  ReportInput in;
  in.network = recordFor(parts, {50, -400}, 'a', Complex(-5, 3));
  AmplifierRecord a = sampleAmplifier();
  a.s11 = std::polar(1.0, 0.0);  // |S11| = |Delta| makes the input circle a line
  a.s22 = 0;
  a.s12 = 0;
  in.amplifier = a;
  const std::string html = reportHtml(buildReport(in), "t", "<pre></pre>");
  EXPECT_EQ(markupFault(html, true), "");
  EXPECT_FALSE(showsNonFinite(html));
  EXPECT_FALSE(showsNonFinite(networkNetlist(buildCircuit(*in.network), "t")));
}

TEST(AmplifierChart, CirclesOfTheWorkedExampleAndTheirUnstableSides) {
  const AmplifierRecord a = sampleAmplifier();
  const AmplifierChart ch = amplifierChart(a.s11, a.s12, a.s21, a.s22, a.gammaS, a.gammaL);
  ASSERT_TRUE(ch.inputCircle && ch.outputCircle && ch.gainCircle);
  const double d = 180 / M_PI;
  EXPECT_NEAR(std::abs(ch.inputCircle->centre), 3.542, 0.001);
  EXPECT_NEAR(std::arg(ch.inputCircle->centre) * d, -69.0, 0.1);
  EXPECT_NEAR(std::arg(ch.outputCircle->centre) * d, -79.6, 0.1);
  EXPECT_NEAR(ch.inputCircle->radius, 3.992, 0.001);
  EXPECT_NEAR(std::abs(ch.outputCircle->centre), 1.671, 0.001);
  EXPECT_NEAR(ch.outputCircle->radius, 1.998, 0.001);
  // The chart's centre lies inside both circles and is stable (|S| < 1
  // there), so the unstable side is outside.
  EXPECT_FALSE(ch.inputUnstableInside);
  EXPECT_FALSE(ch.outputUnstableInside);
  // The gain circle passes through the chosen load.
  EXPECT_NEAR(std::abs(a.gammaL - ch.gainCircle->centre), ch.gainCircle->radius, 1e-9);
  // A point of the unstable side makes |Gamma_in| exceed 1.
  const Complex delta = a.s11 * a.s22 - a.s12 * a.s21;
  const Complex c = ch.outputCircle->centre;
  const Complex outside = c + (ch.outputCircle->radius * 1.05) * (-c / std::abs(c));
  ASSERT_LT(std::abs(outside), 1);
  EXPECT_GT(std::abs((a.s11 - delta * outside) / (1.0 - a.s22 * outside)), 1);
}

TEST(Netlist, NamesEveryPartAndTheSweepAndMeasuresTheReturnLoss) {
  const auto ladders = sampleLadders();
  const NetworkRecord& r = ladders[3].rec;
  const std::string cir = networkNetlist(buildCircuit(r), "zarvolin-20270305-070809");
  EXPECT_EQ(cir.rfind("* zarvolin-20270305-070809", 0), 0u);
  // The figures at f0 from f0 alone, then the sweep (its span, the
  // report's, is checked through the simulator below).
  for (const char* line : {"\nac lin 1 100000000 100000000\nlet rl_f0 = -vdb(gam)\nprint rl_f0\n"
                           "let il_f0 = -vdb(il)\nprint il_f0\nac lin 241 ",
                           "\nprint vdb(gam) vdb(il)\n", "\n.end\n"})
    EXPECT_NE(cir.find(line), std::string::npos) << line << cir;
  // Numbered from the device: C3 with its stray across the device, L in
  // series, Ct across, Cc in series, C4 with its stray across the load.
  for (const char* part :
       {"\nC1_C3 dev s_1_C3 ", "\nLs1_C3 s_1_C3 0 3e-09", "\nL2_L dev n2 ", "\nC3_Ct n2 0 ",
        "\nC4_Cc n2 n4 ", "\nC5_C4 n4 s_5_C4 ", "\nRload load l1 30\n", "\nLload l1 0 ",
        "\nRdev d1 d2 ", "\nCdev d2 dev "})
    EXPECT_NE(cir.find(part), std::string::npos) << part;
}

// ---- The netlists through the circuit simulator.

TEST(NetlistSimulation, EveryLadderGivesTheProgramsMatchAtF0AndAcrossTheSweep) {
  if (!zv::test::haveSimulator()) GTEST_SKIP() << "ngspice is not on PATH";
  for (const NamedLadder& l : sampleLadders()) {
    const NetworkRecord& r = l.rec;
    const BuiltCircuit built = buildCircuit(r);
    const zv::test::SimulatorRun run =
        zv::test::simulateNetlist(networkNetlist(built, "t"), "ladder");
    EXPECT_EQ(run.status, 0) << run.log;
    ASSERT_TRUE(run.meas.count("rl_f0")) << l.name << "\n" << run.log;
    const Termination& load = built.loadModel;
    const Termination& dev = built.device;
    const Sweep& sw = built.sweep;
    const double rl = run.meas.at("rl_f0");
    if (sw.rlAtF0 >= 99.9) {
      EXPECT_GT(rl, 60) << l.name;  // a conjugate match to the digits written
    } else {
      EXPECT_NEAR(rl, sw.rlAtF0, 0.005) << l.name;
    }
    // The printed sweep, over the report's span, follows the model point
    // by point.
    ASSERT_EQ(run.rows.size(), 241u) << l.name << "\n" << run.log;
    EXPECT_NEAR(run.rows.front()[0], sw.fLo, 1e-6 * kF0);
    EXPECT_NEAR(run.rows.back()[0], sw.fHi, 1e-6 * kF0);
    for (const std::vector<double>& row : run.rows) {
      ASSERT_GE(row.size(), 2u);
      const double f = row[0];
      const double model = returnLossDb(
          std::abs(reflection(inputImpedance(r.parts, load.at(f), f, kF0), dev.at(f))));
      if (model < 60) {
        EXPECT_NEAR(-row[1], model, 0.01) << l.name << " " << f;
      }
    }
  }
}

}  // namespace
}  // namespace zv::report
