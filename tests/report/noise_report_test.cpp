// The amplifier report's noise figures, from the record and from a design
// whose S-parameters came from a file with a noise block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "../test_support.h"
#include "amplifier/amplifier.h"
#include "entry/touchstone.h"
#include "markup_check.h"
#include "report/design_report.h"
#include "report/report_capture.h"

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
  t.s.st.frequency = 100e6;
  t.s.st.formatKey = 's';
  t.s.st.sCountKey = 'f';
  enterTouchstoneFile(t.s);
  computeStability(t.s);
  designConjugateMatch(t.s);
  ReportInput in = reportInputFrom(t.s);
  ASSERT_TRUE(in.amplifier && in.amplifier->noise && in.amplifier->matched);
  const AmplifierRecord& a = *in.amplifier;
  const std::string html = reportHtml(in, "t", "<pre></pre>");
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
  const std::string none = reportHtml(in, "t", "<pre></pre>");
  EXPECT_NE(none.find("<td>Noise figures</td><td>none: no noise data in the file</td>"),
            std::string::npos);
  EXPECT_EQ(count(none, "stroke=\"#a000a0\""), 0u);
  EXPECT_EQ(markupFault(none, true), "");
}

}  // namespace
}  // namespace zv::report
