#include "resonators/air_coil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "../networks/program_run.h"
#include "report/circuit.h"
#include "report/network_record.h"
#include "report/report_capture.h"
#include "resonator_session.h"
#include "resonators/air_coil.h"
#include "resonators/figures.h"
#include "screen/format.h"

namespace zv {
namespace {

using test::ResonatorSession;
using test::Rows;

// 100 nH on a 10 mm former 20 mm long: 4.342 turns at a 4.61 mm pitch,
// wound with 2.56 mm wire (pitch / 1.8) whose centre is on 12.56 mm.
const Rows kCoilTop = {" Inductance L=100.0 nH", " Inner Dia. D=10.0 mm",   " Coil Len.  l=20.0 mm",
                       " Turns Num. n= 4.3",     " Wire Diam. d=2.3-2.9mm", " (Close W.) d=4.6 mm"};
const Rows kCoilBottom = {" Coil     Qu=197.0",  " Tun.Cap. Qu=1000.0",   " Circuit  Qu=164.6",
                          " Effic.   Ef=93.9 %", " (lumped) BW=10.0 MHz", " Cir.Loss Lo=0.54 dB"};

TEST(AirCoil, WorkedExampleWithTheTapOfNetworkC) {
  // The 50 ohm load taps half-way (sqrt(50/200)).
  ResonatorSession t("10\n20\n1000\nn", 'c');
  airCoil(t.s, 100e-9, 200, 50);
  Rows top = kCoilTop;
  top.push_back(" Tap Turns  nt= 2.2");
  top.push_back("");
  EXPECT_EQ(t.rows(Panel::RightTop, 1, 8), top);
  EXPECT_EQ(t.rows(Panel::RightBottom, 1, 6), kCoilBottom);
  EXPECT_EQ(t.rows(Panel::RightMiddle, 1, 7), Rows(7, ""));
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " Change Coil Dimensions (y/N) =");
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
  EXPECT_EQ(t.s.screen.at(43, 1).fg, 15);  // white on cyan
  EXPECT_EQ(t.s.screen.at(43, 17).fg, 6);  // brown on cyan
}

TEST(AirCoil, ZerosAreRefusedAtTheirPromptsAndOtherNetworksShowNoTap) {
  ResonatorSession t("0\n10\n0\n20\n0\n1000\nn", 'a');
  airCoil(t.s, 100e-9, 200, 50);
  Rows top = kCoilTop;
  top.push_back("");
  EXPECT_EQ(t.rows(Panel::RightTop, 1, 7), top);
  EXPECT_EQ(t.rows(Panel::RightBottom, 1, 6), kCoilBottom);
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(AirCoil, CircuitQuBelowTheWorkingQShowsANegativeEfficiency) {
  ResonatorSession t("10\n20\n1000\nn");
  t.s.st.workingQ = 200;
  airCoil(t.s, 100e-9, 200, 50);
  EXPECT_EQ(t.rows(Panel::RightBottom, 4, 6),
            (Rows{" Effic.   Ef=-21.5 %", " (lumped) BW=0.5 MHz", " Cir.Loss Lo=13.34 dB"}));
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
}

TEST(AirCoil, ChangeLoopRewritesEveryPanel) {
  ResonatorSession t("10\n20\n1000\ny12\n20\n1000\nn");
  t.s.st.networkKey = 'c';
  airCoil(t.s, 100e-9, 200, 50);
  EXPECT_EQ(t.panelRow(Panel::RightTop, 2), " Inner Dia. D=12.0 mm");
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 1), " Coil     Qu=236.4");
}

TEST(AirCoil, AFlatBandIsACoilAndUncomputableDimensionsAreAskedAgain) {
  // D/len = 93, which the old short-coil form could not wind, is 0.6 of a
  // turn (one turn of that size alone has about 200 nH); a former of
  // 1e-300 mm is beyond the arithmetic: said, and the dimensions asked
  // again.
  ResonatorSession flat("93\n1\n1000\nn");
  airCoil(flat.s, 100e-9, 200, 50);
  EXPECT_EQ(flat.panelRow(Panel::RightTop, 4), " Turns Num. n= 0.6");
  EXPECT_EQ(flat.panelRow(Panel::MessageLine, 1), "");

  ResonatorSession t("1e-300\n1\n");
  EXPECT_THROW(airCoil(t.s, 100e-9, 200, 50), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), " Some Values Not Computable!");
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), "  Coil Inner Diam. (mm) =");

  ResonatorSession again("1e-300\n1\n10\n20\n1000\nn");
  airCoil(again.s, 100e-9, 200, 50);
  EXPECT_EQ(again.panelRow(Panel::MessageLine, 1), "");
  EXPECT_EQ(again.rows(Panel::RightBottom, 1, 6), kCoilBottom);
}

TEST(AirCoil, CircuitQuEqualToTheWorkingQLeavesTheLossUnbounded) {
  ResonatorSession t("10\n20\n1000\nn");
  t.s.st.workingQ = circuitFigures(airQ(10, 100e6), 1000, 1).Qcirc;
  airCoil(t.s, 100e-9, 200, 50);
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 4), " Effic.   Ef=0.0 %");
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 6), " Cir.Loss Lo= dB");
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), " Circuit Qu = Working Q: Loss Infinite!");
  EXPECT_TRUE(t.showsOnlyNumbers());
}

TEST(AirCoil, WithoutAPositiveInductanceThereIsNoCoil) {
  for (double L : {0.0, -50e-9}) {
    ResonatorSession t("");
    airCoil(t.s, L, 200, 50);  // asks nothing
    EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), " Inductance Not Positive: No Coil!");
  }
}

TEST(AirCoil, ExtremeEntriesNeverShowGarbage) {
  // A tiny coil at a tiny frequency, a vast one, and a device of 0 ohm
  // for the tap: whatever is shown is a number.
  struct Case {
    const char* keys;
    double Rp, frequency;
  };
  const Case cases[] = {{"1e-300\n1e-300\n1e-300\nn", 200, 1},
                        {"1e12\n1e12\n1e6\nn", 200, 1e9},
                        {"10\n20\n1000\nn", 0, 100e6}};
  for (const Case& c : cases) {
    ResonatorSession t(c.keys, 'c');
    t.s.st.freq.hz = c.frequency;
    try {
      airCoil(t.s, 100e-9, c.Rp, 50);
    } catch (const InputExhausted&) {
      // Asked again after a message: that is an answer too.
    }
    EXPECT_TRUE(t.showsOnlyNumbers()) << c.keys << "\n" << t.s.screen.text();
  }
}

TEST(AirCoil, ASelfResonanceBelowThreeTimesF0IsRemarkedForTheReport) {
  // At 100 MHz: 100 nH on 10 x 20 mm resonates near 650 MHz, no remark;
  // 1 uH on 40 x 40 mm near 1.2 f0, where its own capacitance multiplies
  // its inductance; 3 uH below f0, where it is no inductor.
  struct Case {
    double L, D, len;
    const char* effect;  // in the remark; nullptr: none
  };
  const Case cases[] = {{100e-9, 10, 20, nullptr},
                        {1e-6, 40, 40, "raises its effective inductance at f0 by about"},
                        {3e-6, 40, 40, "at or above its self-resonance the coil is no inductor"}};
  for (const Case& c : cases) {
    ResonatorSession t(fixed(c.D, 0, 0) + "\n" + fixed(c.len, 0, 0) + "\n1000\nn");
    airCoil(t.s, c.L, 200, 50);
    const RealisationRecord& note = *t.s.st.realisation;
    const AirCoilWinding w = windAirCoil(c.L, c.D, c.len, 200, 50);
    const double fr = coilSelfResonance(c.L, w.meanDiameter, c.len);
    ASSERT_EQ(note.reportFigures.size(), 3u);
    EXPECT_EQ(note.reportFigures[2].second, fixed(fr * 1e-6, 0, 1) + " MHz");
    if (!c.effect) {
      EXPECT_TRUE(note.remarks.empty()) << c.L;
      continue;
    }
    ASSERT_EQ(note.remarks.size(), 1u) << c.L;
    EXPECT_EQ(note.remarks[0].rfind("The coil's self-resonance, about " + fixed(fr * 1e-6, 0, 1) +
                                        " MHz, lies below 3 x f0: ",
                                    0),
              0u);
    EXPECT_NE(note.remarks[0].find(c.effect), std::string::npos) << note.remarks[0];
  }
  // Network W's second coil keeps the first's figures and adds its own.
  ResonatorSession w("10\n20\n1000\nn8\n16\n500\nn", 'w');
  airCoil(w.s, 100e-9, 200, 50);
  airCoil2(w.s, 250e-9, 200, 50);
  const auto& extra = w.s.st.realisation->reportFigures;
  ASSERT_EQ(extra.size(), 6u);
  EXPECT_EQ(extra[0].first, "Coil 1: Mean diameter (wire pitch/1.8)");
  EXPECT_EQ(extra[3].first, "Coil 2: Mean diameter (wire pitch/1.8)");
  EXPECT_EQ(extra[3].second, fixed(windAirCoil(250e-9, 8, 16, 1, 1).meanDiameter, 0, 2) + " mm");
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kMu0 = 4e-7 * kPi;

// The inductance of a coil as the user winds it from the screen: n turns
// over len on the former D, wire pitch / 1.8, its centre on D + wire; the
// current sheet by the exact elliptic-integral Nagaoka coefficient, less
// Rosa's round-wire terms for current in the wire's skin.
double woundInductance(double n, double Dmm, double lenMm) {
  const double len = lenMm * 1e-3, pitch = len / n, wire = pitch / 1.8;
  const double Dm = Dmm * 1e-3 + wire, a = Dm / 2;
  const double h = std::hypot(Dm, len), k = Dm / h, kp = len / h;
  const double K = std::comp_ellint_1(k), E = std::comp_ellint_2(k);
  const double nagaoka = 4 / (3 * kPi * kp) * ((kp * kp / (k * k)) * (K - E) + E - k);
  return kMu0 * kPi * a * a * n * n / len * nagaoka -
         kMu0 * a * n * (1.5 - std::log(2 * pitch / wire) + rosaMutualCorrection(n));
}

double after(const std::string& row, const std::string& label) {
  const std::size_t at = row.find(label);
  return at == std::string::npos ? NAN : std::atof(row.c_str() + at + label.size());
}

TEST(AirCoil, TheTurnsShownWoundAsShownGiveTheNetworksInductance) {
  // Network A at 145, 14.2 and 7.1 MHz, the coil on the program's own
  // proposal. The inductance of the coil wound with the turns shown lies
  // within the rounding of the one decimal of n; the old turns gave 25 %,
  // 11 % and 12 % too much.
  struct Case {
    const char *f, *devR, *devX, *Q, *D, *len;
    const char* turns;
  };
  const Case cases[] = {{"145", "5", "-3", "5", "8", "8", " Turns Num. n= 2.1"},
                        {"14.2", "5", "-3", "5", "20", "20", " Turns Num. n= 4.6"},
                        {"7.1", "12.5", "0", "3", "25", "40", " Turns Num. n= 7.9"}};
  for (const Case& c : cases) {
    using zv::test::ProgramRun;
    const ProgramRun r(zv::test::upToChoice(c.f, "50", "0", c.devR, c.devX) + "a" + c.Q +
                       "\n0\nnc" + c.D + "\n" + c.len + "\n1000\n");
    ASSERT_TRUE(r.exhausted) << c.f;
    EXPECT_EQ(r.row(Panel::RightTop, 4), c.turns) << c.f;
    const double L = r.st().L, n = after(r.row(Panel::RightTop, 4), "n=");
    const double D = after(r.row(Panel::RightTop, 2), "D="),
                 len = after(r.row(Panel::RightTop, 3), "l=");
    EXPECT_LT(woundInductance(n - 0.05, D, len), L) << c.f;
    EXPECT_GT(woundInductance(n + 0.05, D, len), L) << c.f;
    // The wire rows: the range around pitch / 1.8 and the pitch itself.
    const double p = len / windAirCoil(L, D, len, 1, 1).n;
    EXPECT_EQ(r.row(Panel::RightTop, 5),
              " Wire Diam. d=" + fixed(p / 2, 3, 1) + "-" + fixed(p / 1.6, 3, 1) + "mm");
    EXPECT_EQ(r.row(Panel::RightTop, 6), " (Close W.) d=" + fixed(p, 3, 1) + " mm");

    // The network built with the coil as wound: its return loss at f0 with
    // the turns shown, and with the turns of the former formula (on the
    // former's radius, n^2 = L[uH] (9r + 10l) / r^2 in inches): those spoil
    // the match.
    const auto rec = report::networkFrom(r.t.s);
    ASSERT_TRUE(rec) << c.f;
    auto returnLoss = [&](double coilL) {
      std::vector<report::Part> parts = rec->parts;
      for (report::Part& part : parts)
        if (part.name == "L") part.e.value = coilL;
      const double f0 = rec->f0;
      return report::sweepNetwork(parts, report::Termination::fromImpedance(rec->loadEntered, f0),
                                  report::Termination::fromImpedance(rec->devEntered, f0), f0)
          .rlAtF0;
    };
    const double rInch = D / 50.8, lInch = len / 25.4;
    const double oldN = std::sqrt(L * 1e6 * (9 * rInch + 10 * lInch) / (rInch * rInch));
    // 39.8, 25.1 and 48.2 dB with the turns shown (rounded to 0.1); 4.9,
    // 10.7 and 15.2 dB with the old ones.
    EXPECT_GT(returnLoss(woundInductance(n, D, len)), 20) << c.f;
    EXPECT_GT(returnLoss(woundInductance(windAirCoil(L, D, len, 1, 1).n, D, len)), 60) << c.f;
    EXPECT_LT(returnLoss(woundInductance(oldN, D, len)), 16) << c.f;
  }
}

}  // namespace
}  // namespace zv
