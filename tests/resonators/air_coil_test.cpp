#include "resonators/air_coil.h"

#include <gtest/gtest.h>

#include "resonator_session.h"
#include "resonators/figures.h"
#include "resonators/resonators.h"

namespace zv {
namespace {

using test::ResonatorSession;
using test::Rows;

const Rows kCoilTop = {" Inductance L=100.0 nH", " Inner Dia. D=10.0 mm",   " Coil Len.  l=20.0 mm",
                       " Turns Num. n= 5.0",     " Wire Diam. d=2.0-2.5mm", " (Close W.) d=4.0 mm"};
const Rows kCoilBottom = {" Coil     Qu=197.0",  " Tun.Cap. Qu=1000.0",   " Circuit  Qu=164.6",
                          " Effic.   Ef=93.9 %", " (lumped) BW=10.0 MHz", " Cir.Loss Lo=0.54 dB"};

TEST(AirCoil, WorkedExampleWithTheTapOfNetworkC) {
  // 100 nH on a 10 mm former 20 mm long: 4.99 turns at a 4.0 mm pitch; the
  // 50 ohm load taps half-way (sqrt(50/200)).
  ResonatorSession t("10\n20\n1000\nn", 'c');
  airCoil(t.s, 100e-9, 200, 50);
  Rows top = kCoilTop;
  top.push_back(" Tap Turns  nt= 2.5");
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

TEST(AirCoil, TooFlatACoilIsSaidAndTheDimensionsAskedAgain) {
  // D/len = 93: the short-coil correction exceeds 9r + 10l.
  ResonatorSession t("93\n1\n");
  EXPECT_THROW(airCoil(t.s, 100e-9, 200, 50), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), " Coil Too Flat: No Turns Number!");
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), "  Coil Inner Diam. (mm) =");

  ResonatorSession again("93\n1\n10\n20\n1000\nn");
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
    t.s.st.frequency = c.frequency;
    try {
      airCoil(t.s, 100e-9, c.Rp, 50);
    } catch (const InputExhausted&) {
      // Asked again after a message: that is an answer too.
    }
    EXPECT_TRUE(t.showsOnlyNumbers()) << c.keys << "\n" << t.s.screen.text();
  }
}

}  // namespace
}  // namespace zv
