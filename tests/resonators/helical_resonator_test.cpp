#include "resonators/helical_resonator.h"

#include <gtest/gtest.h>

#include "resonator_session.h"
#include "resonators/helical_resonator.h"

namespace zv {
namespace {

using test::ResonatorSession;
using test::Rows;

const Rows kHelixTop = {" Inductance L = 100.0 nH",       " Shield Inner Diam./Dim. = 20.0 mm",
                        " Shield Inner Lenght = 30.0 mm", " Coil  Mean  Diam. = 11.0 mm",
                        " Coil Lenght = 20.0 mm",         " Helix Turns Numb. = 4.9",
                        " Helix Wire Diam. = 2.1-2.6 mm"};
const Rows kRound = {"   Round Helix Shield:", " Helix Coil Qu = 394.0",
                     " Tun. Cap. Qu = 1000.0", " Circuit Qu = 282.6",
                     " Efficiency = 96.5 %",   " Bandwidth BW(lumped) = 10.0 MHz",
                     " Circ. Loss = 0.31 dB"};
const Rows kSquare = {"   Square Helix Shield:",
                      " Helix Coil Qu = 472.8",
                      " Tun. Cap. Qu = 1000.0",
                      " Circuit Qu = 321.0",
                      " Efficiency = 96.9 %",
                      " Circ. Loss = 0.27 dB",
                      ""};

TEST(Helix, WorkedExampleWithTheTapOfNetworkC) {
  // 100 nH in a 20 mm shield 30 mm long: an 11 mm helix 20 mm long of 4.9
  // turns. The shield length of exactly 1.1 x 20 mm is refused first.
  ResonatorSession t("20\n22\n30\n1000\nn", 'c');
  helicalResonator(t.s, 100e-9, 200, 50);
  Rows top = kHelixTop;
  top.push_back(" If Used,Tap Turns Num.= 2.4");
  EXPECT_EQ(t.rows(Panel::RightTop, 1, 8), top);
  EXPECT_EQ(t.rows(Panel::RightMiddle, 1, 7), kRound);
  EXPECT_EQ(t.rows(Panel::RightBottom, 1, 7), kSquare);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), "  Change Helix Dimensions (y/N) =");
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(Helix, TheMinimumShieldLengthStandsOnTheMessageLineWhileAsked) {
  ResonatorSession t("0\n20\n22\n");
  EXPECT_THROW(helicalResonator(t.s, 100e-9, 200, 50), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "Minim. Shield Inner Lenght =  22.0 mm");
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " Shield Inner Lenght =");
}

TEST(Helix, OtherNetworksShowSevenRowsAndZeroQuIsRefused) {
  ResonatorSession t("20\n30\n0\n1000\nn", 'e');
  helicalResonator(t.s, 100e-9, 200, 50);
  Rows top = kHelixTop;
  top.push_back("");
  EXPECT_EQ(t.rows(Panel::RightTop, 1, 8), top);
  EXPECT_EQ(t.rows(Panel::RightMiddle, 1, 7), kRound);
}

TEST(Helix, CircuitQuEqualToTheWorkingQIsSaid) {
  // Qh = 394 with a capacitor Qu of 394: the round shield's circuit Qu is
  // 197 exactly, the working Q.
  ResonatorSession t("20\n30\n394\nn");
  t.s.st.workingQ = 1 / (1 / 394.0 + 1 / (1.97 * 20 * 10));
  helicalResonator(t.s, 100e-9, 200, 50);
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 7), " Circ. Loss =  dB");
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), " Circuit Qu = Working Q: Loss Infinite!");
  EXPECT_TRUE(t.showsOnlyNumbers());
}

}  // namespace
}  // namespace zv
