// The realisation and the gain design as the report takes them from a real
// session: the figures the resonator dialogues show, the losses the sweep
// puts on the parts, the constant-gain circle of the gain the user typed,
// and a record that lasts no longer than its design.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../networks/program_run.h"
#include "markup_check.h"
#include "report/charts.h"
#include "report/network_record.h"
#include "report/report_capture.h"
#include "screen/format.h"

namespace zv::report {
namespace {

using zv::report::test::markupFault;
using zv::report::test::showsNonFinite;
using zv::test::ProgramRun;
using zv::test::upToChoice;

// Network A with C3, C4 and strays, up to "Coil, Helix, Line or Quit".
const std::string kNetworkA = upToChoice("100", "30", "40", "8", "12") + "ay1.5\n3\n2\n4\nn";

std::string wholeScreen(const ProgramRun& r) {
  std::string out;
  for (int y = 1; y <= 25; ++y) out += r.t.s.screen.rowText(y, 1, 80) + "\n";
  return out;
}

// The number that follows `label` on the screen.
double shownAfter(const ProgramRun& r, const std::string& label) {
  const std::string screen = wholeScreen(r);
  const std::size_t at = screen.find(label);
  if (at == std::string::npos) {
    ADD_FAILURE() << "not on screen: " << label << "\n" << screen;
    return NAN;
  }
  return std::atof(screen.c_str() + at + label.size());
}

Sweep lossySweep(const NetworkRecord& rec) {
  return sweepNetwork(lossyParts(rec, rec.parts),
                      Termination::fromImpedance(rec.loadEntered, rec.f0),
                      Termination::fromImpedance(rec.devEntered, rec.f0), rec.f0);
}

const std::string* figure(const RealisationRecord& r, const std::string& label) {
  for (const auto& [l, v] : r.figures)
    if (l == label) return &v;
  return nullptr;
}

TEST(RealisationReport, ACoilsFiguresAreTheScreensAndItsLossesAreSwept) {
  // 10 mm by 20 mm; the tuning capacitor's Qu 500.
  const ProgramRun r(kNetworkA + "c10\n20\n500\n");
  ASSERT_TRUE(r.exhausted);
  const auto rec = networkFrom(r.t.s);
  ASSERT_TRUE(rec && rec->realisation);
  const RealisationRecord& real = *rec->realisation;
  EXPECT_EQ(real.kind, "Air-core coil");
  // Every figure is the text the screen shows for it.
  const std::string screen = wholeScreen(r);
  ASSERT_GE(real.figures.size(), 12u);
  for (const auto& [label, value] : real.figures) {
    ASSERT_FALSE(value.empty()) << label;
    EXPECT_NE(screen.find(value.substr(0, value.find(' '))), std::string::npos)
        << label << " = " << value << "\n"
        << screen;
  }
  ASSERT_TRUE(figure(real, "Turns n") && figure(real, "Efficiency"));
  EXPECT_EQ(*figure(real, "Turns n"), "4.9");
  EXPECT_EQ(*figure(real, "Efficiency"), "97.9 %");
  EXPECT_NEAR(real.QuL, shownAfter(r, "Coil     Qu="), 0.05);
  EXPECT_EQ(real.QuCt, 500);

  const std::string html =
      reportHtml(buildReport(ReportInput{rec, std::nullopt, ""}), "t", "<pre></pre>");
  EXPECT_EQ(markupFault(html, true), "");
  EXPECT_NE(html.find("<h3>Air-core coil</h3>"), std::string::npos);
  EXPECT_NE(html.find("<td>Inner diameter D</td><td>10.0 mm</td>"), std::string::npos);
  // Beyond the screen: 4.915 turns of 2.26 mm wire centred on 12.26 mm;
  // close-wound with the 4.1 mm wire of the "(Close W.)" row the same
  // turns give 11 nH more; Medhurst's 0.57 pF resonates the coil near
  // 591.9 MHz, well above 3 x f0, so no remark.
  using Figures = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(real.reportFigures, (Figures{{"Mean diameter (wire pitch/1.8)", "12.26 mm"},
                                         {"Inductance if close-wound (wire 4.1 mm)", "134.9 nH"},
                                         {"Self-resonance (estimate)", "591.9 MHz"}}));
  EXPECT_TRUE(real.remarks.empty());
  for (const auto& [label, value] : real.reportFigures)
    EXPECT_NE(html.find("<td>" + label + "</td><td>" + value + "</td>"), std::string::npos)
        << label;
  EXPECT_NE(html.find("Insertion loss at f0"), std::string::npos);
  const Sweep sw = lossySweep(*rec);
  ASSERT_TRUE(sw.lossy);
  EXPECT_GT(sw.insertionLossDb, 0.02);
  EXPECT_NE(html.find(fixed(sw.insertionLossDb, 0, 2) + " dB"), std::string::npos);
  // The losses spoil the match a little; the design's own match is shown
  // beside it.
  EXPECT_LT(sw.rlAtF0, 60);
  EXPECT_NE(html.find("<td>Return loss at f0 (with the losses)</td><td>" + fixed(sw.rlAtF0, 0, 1)),
            std::string::npos);
  EXPECT_NE(html.find("<td>Return loss at f0, parts lossless</td><td>"), std::string::npos);
}

TEST(RealisationReport, TheSweptLossOfACoilIsTheEfficiencyTheScreenShows) {
  // With a tuning capacitor of Qu 1e6 only the coil loses. The power it
  // takes is |X_L| I^2 / Qu, and here the inductor's reactance over the
  // device resistance is the working Q: the circuit keeps the share
  // 1 - Qw / Qcoil of the power, which is the efficiency on screen. The
  // screen's circuit loss is 20 log10 of its inverse, twice the circuit's
  // insertion loss in dB.
  for (const char* dims : {"10\n20\n", "4\n12\n", "30\n25\n"}) {
    const ProgramRun r(kNetworkA + "c" + dims + "1000000\n");
    const auto rec = networkFrom(r.t.s);
    ASSERT_TRUE(rec && rec->realisation) << dims;
    const double efficiency = shownAfter(r, "Effic.   Ef=") / 100;
    const double screenLoss = shownAfter(r, "Cir.Loss Lo=");
    const Sweep sw = lossySweep(*rec);
    ASSERT_TRUE(sw.lossy);
    // The efficiency shows 0.05 % at most off; the circuit's second-order
    // terms add about 1 % of the loss.
    const double expected = -10 * std::log10(efficiency);
    EXPECT_NEAR(sw.insertionLossDb, expected, 0.0022 + 0.015 * expected) << dims;
    EXPECT_NEAR(screenLoss, 2 * sw.insertionLossDb, 0.005 + 0.03 * screenLoss) << dims;
  }
}

TEST(RealisationReport, LineFormsReplaceEachOtherAndANewChoiceStartsAfresh) {
  // A 50 ohm air line, as a round coaxial resonator of 20 mm.
  const std::string coax = kNetworkA + "l50\n1\nnc20\n400\n";
  {
    const ProgramRun r(coax);
    const auto rec = networkFrom(r.t.s);
    ASSERT_TRUE(rec && rec->realisation);
    const RealisationRecord& real = *rec->realisation;
    EXPECT_EQ(real.kind, "Coaxial line resonator");
    ASSERT_TRUE(figure(real, "Line characteristic impedance Zc") &&
                figure(real, "Line length Lm") && figure(real, "Round: coaxial line Qu"));
    EXPECT_EQ(*figure(real, "Line characteristic impedance Zc"), "50.0 Ohm");
    // The round line's Q, the lower of the two, is the one swept.
    EXPECT_NEAR(real.QuL, shownAfter(r, "Coax Line Qu = "), 0.05);
    EXPECT_EQ(real.QuCt, 400);
    EXPECT_TRUE(lossySweep(*rec).lossy);
  }
  {
    // Other dimensions, then the strip form: only the strip's figures
    // follow the line's own.
    const ProgramRun r(coax + "y30\n400\nnys2\n0.035\n300\n");
    const auto rec = networkFrom(r.t.s);
    ASSERT_TRUE(rec && rec->realisation);
    const RealisationRecord& real = *rec->realisation;
    EXPECT_EQ(real.kind, "Strip line resonator");
    EXPECT_FALSE(figure(real, "Round: coaxial line Qu"));
    int zc = 0;
    for (const auto& f : real.figures) zc += f.first == "Line characteristic impedance Zc";
    EXPECT_EQ(zc, 1);
    ASSERT_TRUE(figure(real, "Line height") && figure(real, "Strip line Qu"));
    EXPECT_EQ(*figure(real, "Line height"), "2.0 mm");
    EXPECT_NEAR(real.QuL, shownAfter(r, "Strip Line Qu = "), 0.05);
    EXPECT_EQ(real.QuCt, 300);
  }
  {
    // The realisation choice again, now a helix: nothing of the line stays.
    const ProgramRun r(coax + "nny" + "h20\n30\n500\n");
    const auto rec = networkFrom(r.t.s);
    ASSERT_TRUE(rec && rec->realisation);
    const RealisationRecord& real = *rec->realisation;
    EXPECT_EQ(real.kind, "Helical resonator");
    EXPECT_FALSE(figure(real, "Line length Lm"));
    ASSERT_TRUE(figure(real, "Turns") && figure(real, "Square shield: helix Qu"));
    EXPECT_EQ(*figure(real, "Turns"), "5.4");
    EXPECT_NEAR(real.QuL, shownAfter(r, "Helix Coil Qu = "), 0.05);  // the round shield's
    // Quitting the choice leaves the last realisation on screen, and so in
    // the report.
    const auto quit = networkFrom(ProgramRun(coax + "nnyq").t.s);
    ASSERT_TRUE(quit && quit->realisation);
    EXPECT_EQ(quit->realisation->kind, "Coaxial line resonator");
  }
}

TEST(RealisationReport, NetworkWsTwoCoilsKeepTheirOwnLosses) {
  const std::string w = upToChoice("100", "50", "50", "70", "-50") + "w1\n2\n3\n";
  for (const char* kind : {"c", "h"}) {
    const bool coil = *kind == 'c';
    const ProgramRun r(w + kind +
                       (coil ? "10\n20\n400\nn8\n15\n300\n" : "20\n30\n400\nn14\n30\n300\n"));
    const auto rec = networkFrom(r.t.s);
    ASSERT_TRUE(rec && rec->realisation) << kind;
    const RealisationRecord& real = *rec->realisation;
    EXPECT_EQ(real.kind, coil ? "Air-core coil" : "Helical resonator");
    const std::string first = coil ? "Coil 1: " : "Helix 1: ",
                      second = coil ? "Coil 2: " : "Helix 2: ";
    EXPECT_TRUE(figure(real, first + "Inductance L"));
    EXPECT_TRUE(figure(real, second + "Inductance L"));
    EXPECT_GT(real.QuL, 0);
    EXPECT_GT(real.QuL2, 0);
    EXPECT_NE(real.QuL, real.QuL2);
    EXPECT_EQ(real.QuCt, 400);
    EXPECT_EQ(real.QuC2, 300);
    // The air-core coils as wound, each at its own shown turns, which the
    // report's builds vary by +-0.05 turn.
    EXPECT_EQ(real.coil.has_value(), coil);
    EXPECT_EQ(real.coil2.has_value(), coil);
    if (coil) {
      ASSERT_TRUE(figure(real, first + "Turns n") && figure(real, second + "Turns n"));
      EXPECT_EQ(real.coil->turns, std::stod(*figure(real, first + "Turns n")));
      EXPECT_EQ(real.coil2->turns, std::stod(*figure(real, second + "Turns n")));
      int wound = 0;
      for (const VariedPart& v : buildCircuit(*rec).tolerance.parts) {
        if (v.name != "L1" && v.name != "L2") continue;
        ASSERT_TRUE(v.coil) << v.name;
        EXPECT_EQ(v.coil->turns, (v.name == "L1" ? real.coil : real.coil2)->turns);
        ++wound;
      }
      EXPECT_EQ(wound, 2);
    }
    for (const Part& p : lossyParts(*rec, rec->parts)) {
      const double expected = p.name == "L1"   ? real.QuL
                              : p.name == "L2" ? real.QuL2
                              : p.name == "C1" ? 400
                              : p.name == "C2" ? 300
                                               : 0;
      EXPECT_EQ(p.Qu, expected) << kind << " " << p.name;
    }
  }
}

TEST(RealisationReport, ASecondDesignDoesNotTakeTheFirstsRecord) {
  // A coil for network A, then through the print pause to network A again.
  const std::string first = kNetworkA + "c10\n20\n500\nn" + "n" + "nnn\n\nc";
  const ProgramRun atOverview(first);
  EXPECT_EQ(atOverview.st().ladder.network, 0);
  EXPECT_FALSE(atOverview.st().realisation.has_value());
  EXPECT_FALSE(designReportFiles(atOverview.t.s, "x", ""));
  // The second design on screen, at its realisation question: its own
  // network, no coil of the first.
  const ProgramRun second(first + "ay1.5\n3\n2\n4\nn");
  const auto rec = networkFrom(second.t.s);
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->network, 'a');
  EXPECT_FALSE(rec->realisation);
  const auto files = designReportFiles(second.t.s, "x", "<pre></pre>");
  ASSERT_TRUE(files);
  EXPECT_EQ(files->html.find("Air-core coil"), std::string::npos);
  EXPECT_EQ(files->html.find("Insertion loss"), std::string::npos);
}

// Operating power gain at the load GammaL, from its definition: the power
// the load takes over the power entering the input, |S21|^2 (1 - |GL|^2) /
// (|1 - S22 GL|^2 (1 - |Gin|^2)).
double operatingGainDb(Complex s11, Complex s12, Complex s21, Complex s22, Complex gl) {
  const Complex gin = s11 + s12 * s21 * gl / (1.0 - s22 * gl);
  return 10 * std::log10(std::norm(s21) * (1 - std::norm(gl)) /
                         (std::norm(1.0 - s22 * gl) * (1 - std::norm(gin))));
}

TEST(RealisationReport, TheGainCircleIsTheGainTyped) {
  // The stable device of the conjugate-match test, then the gain design.
  const std::string upToGain =
      " 1100\nload\nzs50\n0\nnnFET\nsfn0.6\n-60\n0.04\n50\n4\n120\n0.7\n-25\nig";
  const double d = M_PI / 180;
  const Complex s11 = std::polar(0.6, -60 * d), s12 = std::polar(0.04, 50 * d),
                s21 = std::polar(4.0, 120 * d), s22 = std::polar(0.7, -25 * d);
  // Loads of 13 dB along three directions, found by bisection: the gain
  // falls from 13.98 dB at the centre to nothing at the rim.
  for (const double phase : {10.0, 100.0, 170.0}) {
    double lo = 0, hi = 0.999;
    for (int k = 0; k < 60; ++k) {
      const double m = (lo + hi) / 2;
      (operatingGainDb(s11, s12, s21, s22, std::polar(m, phase * d)) > 13 ? lo : hi) = m;
    }
    char typed[64];
    std::snprintf(typed, sizeof typed, "%.7f\n%.4f\n", lo, phase);
    const ProgramRun r(upToGain + "13\n" + typed);
    const auto in = reportInputFrom(r.t.s);
    ASSERT_TRUE(in.amplifier) << phase;
    const AmplifierRecord& a = *in.amplifier;
    ASSERT_TRUE(a.requestedGainDb);
    EXPECT_EQ(*a.requestedGainDb, 13);
    EXPECT_NEAR(std::abs(a.gammaL - std::polar(lo, phase * d)), 0, 1e-6) << phase;
    const AmplifierChart ch =
        amplifierChart(a.s11, a.s12, a.s21, a.s22, a.gammaS, a.gammaL, a.requestedGainDb);
    ASSERT_TRUE(ch.requestedCircle);
    EXPECT_NEAR(std::abs(a.gammaL - ch.requestedCircle->centre), ch.requestedCircle->radius, 1e-6);
    // The radius the screen shows for the gain.
    EXPECT_NEAR(ch.requestedCircle->radius, shownAfter(r, " Radius "), 0.0005);
    EXPECT_TRUE(ch.loadOnRequestedCircle());
    const std::string html = reportHtml(buildReport(in), "t", "<pre></pre>");
    EXPECT_NE(html.find("Operating gain asked for</td><td>13.00 dB"), std::string::npos);
    EXPECT_NE(html.find("gain asked for, Gp = 13.0 dB"), std::string::npos);
    EXPECT_EQ(html.find("dashed: the circle through"), std::string::npos);
    EXPECT_EQ(markupFault(html, true), "");
  }
  // A load off the circle: both circles are drawn, each with its gain.
  const ProgramRun off(upToGain + "13\n0\n0\n");
  const auto in = reportInputFrom(off.t.s);
  ASSERT_TRUE(in.amplifier && in.amplifier->requestedGainDb);
  const AmplifierChart ch =
      amplifierChart(in.amplifier->s11, in.amplifier->s12, in.amplifier->s21, in.amplifier->s22,
                     in.amplifier->gammaS, in.amplifier->gammaL, 13.0);
  ASSERT_TRUE(ch.requestedCircle && ch.gainCircle);
  EXPECT_FALSE(ch.loadOnRequestedCircle());
  EXPECT_NEAR(ch.gainDb, 10 * std::log10(16 / (1 - 0.36)), 1e-9);
  const std::string html = reportHtml(buildReport(in), "t", "<pre></pre>");
  EXPECT_NE(html.find("gain asked for, Gp = 13.0 dB; dashed: the circle through the chosen load, "
                      "Gp = 14.0 dB"),
            std::string::npos);
  // Above the maximum available gain the screen still finds a radius (the
  // formula's second branch), but that circle holds active loads only: the
  // report says no load gives the gain instead of drawing it.
  const auto above = reportInputFrom(ProgramRun(upToGain + "25\n0.5\n30\n").t.s);
  ASSERT_TRUE(above.amplifier && above.amplifier->requestedGainDb);
  const std::string aboveHtml = reportHtml(buildReport(above), "t", "<pre></pre>");
  EXPECT_NE(aboveHtml.find("25.00 dB; no passive load gives it"), std::string::npos);
  EXPECT_EQ(aboveHtml.find("gain asked for, Gp"), std::string::npos);
  EXPECT_FALSE(showsNonFinite(aboveHtml));
  // The conjugate match asks for no gain: no circle of its own.
  const auto conj = reportInputFrom(ProgramRun(upToGain.substr(0, upToGain.size() - 1)).t.s);
  ASSERT_TRUE(conj.amplifier);
  EXPECT_FALSE(conj.amplifier->requestedGainDb);
}

}  // namespace
}  // namespace zv::report
