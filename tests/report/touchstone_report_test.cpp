// What Touchstone files bring to the report: the amplifier's noise figures,
// and a measured load in the network's sweep.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../test_support.h"
#include "amplifier/conjugate_match.h"
#include "entry/touchstone.h"
#include "markup_check.h"
#include "report/design_report.h"
#include "report/report_capture.h"
#include "report_fixtures.h"

namespace zv::report {
namespace {

using test::markupFault;

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1)) ++n;
  return n;
}

std::string twoDecimals(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// The admittance form of the noise equation, F = Fmin + Rn/Gs |Ys - Yopt|^2.
double admittanceFormDb(const NoiseParams& n, Complex gs) {
  auto y = [](Complex g) { return (1.0 - g) / (1.0 + g) / 50.0; };
  const Complex ys = y(gs), yo = y(n.gammaOpt);
  return 10 * std::log10(std::pow(10.0, n.nfminDb / 10) + n.rnOhm / ys.real() * std::norm(ys - yo));
}

// A design from the file with noise data: the report names NFmin,
// Gamma_opt and Rn at f0, the figure at the GammaS the design chose, and
// draws four circles around Gamma_opt; a typed design says why it has none.
TEST(NoiseReport, TheFilesNoiseFiguresReachTheAmplifierReport) {
  const auto file = std::filesystem::path(ZV_SOURCE_DIR) / "tests" / "touchstone" / "ma_ghz.s2p";
  zv::test::ScriptedSession t(file.string() + "\ni");
  t.s.st.freq.hz = 100e6;
  enterTouchstoneFile(t.s);
  computeStability(t.s);
  designConjugateMatch(t.s);
  ReportInput in = reportInputFrom(t.s);
  ASSERT_TRUE(in.amplifier && in.amplifier->noise && in.amplifier->matched);
  const AmplifierRecord& a = *in.amplifier;
  const std::string html = reportHtml(buildReport(in), "t", "<pre></pre>");
  EXPECT_EQ(markupFault(html, true), "");
  EXPECT_NE(html.find("<td>Minimum noise figure NFmin</td><td>0.90 dB</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>Optimum source &Gamma;opt</td><td>0.450 &ang; 50.0&deg;</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<td>Noise resistance Rn</td><td>11.00 &Omega;</td>"), std::string::npos);
  const std::string nf = twoDecimals(admittanceFormDb(*a.noise, a.gammaS));
  EXPECT_NE(html.find("<td>Noise figure at the chosen &Gamma;S</td><td>" + nf + " dB</td>"),
            std::string::npos)
      << nf;
  for (const char* step : {"1.15", "1.40", "1.90", "2.90"})
    EXPECT_NE(html.find("<td>Noise figure " + std::string(step) + " dB circle</td>"),
              std::string::npos)
        << step;
  EXPECT_EQ(count(html, "stroke=\"#a000a0\""), 4u);
  EXPECT_NE(html.find("\xCE\x93opt"), std::string::npos);

  in.amplifier->noise.reset();
  in.amplifier->noiseMissing = "no noise data in the file";
  const std::string none = reportHtml(buildReport(in), "t", "<pre></pre>");
  EXPECT_NE(none.find("<td>Noise figures</td><td>none: no noise data in the file</td>"),
            std::string::npos);
  EXPECT_EQ(count(none, "stroke=\"#a000a0\""), 0u);
  EXPECT_EQ(markupFault(none, true), "");
}

// The sweep takes the measured load at every frequency inside the
// measurement: the same as the impedance it has there typed by hand as the
// load (a model exact at that frequency); outside, the f0 model.
TEST(MeasuredLoadSweep, AgreesWithTheImpedanceTypedAtEachFrequency) {
  using namespace zv::report::test;
  NetworkRecord rec = sampleLadders()[0].rec;  // L section, 50 ohm load at f0
  ASSERT_EQ(rec.loadEntered, Complex(50, 0));
  const std::vector<std::pair<double, Complex>> meas = {
      {90e6, std::polar(0.2, 0.7)}, {100e6, 0.0}, {110e6, std::polar(0.3, -1.2)}};
  Termination load = Termination::fromImpedance(rec.loadEntered, kF0);
  const Termination model = load;
  load.measured = meas;
  const Termination dev = Termination::fromImpedance(rec.devEntered, kF0);
  const Sweep sw = sweepNetwork(rec.parts, load, dev, kF0);
  const Sweep plain = sweepNetwork(rec.parts, model, dev, kF0);
  ASSERT_TRUE(sw.measuredLoad);
  EXPECT_FALSE(plain.measuredLoad);
  for (int k : {90, 120, 150}) {  // 92.5, 100 and 107.5 MHz
    const SweepPoint& p = sw.points[static_cast<std::size_t>(k)];
    const auto& [fa, ga] = meas[p.f < 100e6 ? 0 : 1];
    const auto& [fb, gb] = meas[p.f < 100e6 ? 1 : 2];
    const Complex g = ga + (gb - ga) * ((p.f - fa) / (fb - fa));
    const Complex z = 50.0 * (1.0 + g) / (1.0 - g);
    const Termination typed = Termination::fromImpedance(z, p.f);
    const double rl = returnLossDb(
        std::abs(reflection(inputImpedance(rec.parts, typed.at(p.f), p.f, kF0), dev.at(p.f))));
    EXPECT_TRUE(p.measuredLoad) << p.f;
    EXPECT_NEAR(p.rl, rl, 1e-9) << p.f;
  }
  EXPECT_NE(sw.points[90].rl, plain.points[90].rl);
  for (int k : {0, 60, 170, 240}) {  // 70, 85, 112.5 and 130 MHz: the model
    EXPECT_FALSE(sw.points[static_cast<std::size_t>(k)].measuredLoad) << k;
    EXPECT_EQ(sw.points[static_cast<std::size_t>(k)].rl,
              plain.points[static_cast<std::size_t>(k)].rl);
  }
  EXPECT_EQ(sw.rlAtF0, plain.rlAtF0);

  // The report says so and marks the rows of the model.
  rec.loadMeasured = meas;
  rec.loadFile = "dipole<1>.s1p";
  ReportInput in;
  in.network = rec;
  const std::string html = reportHtml(buildReport(in), "t", "<pre></pre>");
  EXPECT_EQ(test::markupFault(html, true), "");
  EXPECT_NE(
      html.find("measured in dipole&lt;1&gt;.s1p at every frequency from 90.000 to 110.000 MHz"),
      std::string::npos);
  EXPECT_NE(html.find("<td>70.000 *</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>95.000</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>100.000</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>115.000 *</td>"), std::string::npos);
}

// The real binary: a load from a one-port file reaches the print-screen's
// report; a typed load gives the sweep as before.
TEST(MeasuredLoadSweep, ThePrintScreenReportUsesTheMeasuredLoad) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zv-mls-" + std::to_string(::getpid()));
  const std::string file =
      (fs::path(ZV_SOURCE_DIR) / "tests" / "touchstone" / "antenna.s1p").string();
  struct Road {
    std::string load;
    bool measured;
  } roads[] = {{"t" + file + "\n", true}, {"sn0.2\n-30\n", false}};
  for (const Road& r : roads) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "keys") << " 145\nant\n" + r.load + "nndut\nzs8\n12\nnan3\n0\n\x10";
    const std::string cmd =
        "cd '" + dir.string() + "' && '" + ZV_BINARY + "' < keys >/dev/null 2>&1";
    ASSERT_GE(std::system(cmd.c_str()), 0);
    std::string html;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".html") {
        std::ifstream in(e.path());
        html.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    ASSERT_NE(html.find("Frequency sweep"), std::string::npos) << r.load;
    EXPECT_EQ(html.find("measured in antenna.s1p at every frequency from 140.000 to 150.000 MHz") !=
                  std::string::npos,
              r.measured)
        << r.load;
    EXPECT_EQ(html.find("<td>130.500 *</td>") != std::string::npos, r.measured) << r.load;
    EXPECT_NE(html.find("<td>145.000</td>"), std::string::npos) << r.load;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv::report
