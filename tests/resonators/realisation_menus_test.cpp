#include "resonators/realisation_menus.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "resonator_session.h"
#include "resonators/air_coil.h"
#include "resonators/helical_resonator.h"
#include "resonators/line_resonators.h"

namespace zv {
namespace {

using test::ResonatorSession;

// A network-A design as the networks leave it: L = 100 nH in two parts,
// Xct = 120 ohm; for network W L1 = 100 nH and L2 = 250 nH.
void design(DesignState& st) {
  st.L = 100e-9;
  st.L1 = 100e-9;
  st.L2 = 250e-9;
  st.devXp = -500;
  st.netX1 = 30;
  st.netX2 = 45;
  st.netX3 = 120;
}

TEST(RealisationMenu, UpperCaseLettersQuitAndTheChangeQuestionFollows) {
  for (const char* keys : {"Cn", "Hn", "Ln", "\rn"}) {
    ResonatorSession t(keys);
    design(t.s.st);
    realisationMenu(t.s);
    EXPECT_EQ(t.s.st.realisationKey, 'q') << keys;
    EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " Change Coil-Helix-Line Choice (y/N) =");
    EXPECT_EQ(t.keys.remaining(), 0u);
  }
}

TEST(RealisationMenu, ChangingTheChoiceRunsAnotherRealisation) {
  // A line first, then 'y' and the coil: the coil is what is left.
  ResonatorSession t(
      "l50\n1\nn"
      "c20\n1000\nn"
      "n"
      "y"
      "c10\n20\n1000\nn"
      "n");
  design(t.s.st);
  realisationMenu(t.s);
  EXPECT_EQ(t.s.st.realisationKey, 'c');
  EXPECT_EQ(t.panelRow(Panel::RightTop, 2), " Inner Dia. D=10.0 mm");
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(RealisationMenu, TheLineKindLoopKeepsTheLine) {
  // Coax, then 'y' at the line question and a strip ('C' is not 'c'): the
  // line's Zc and Er are not asked again.
  ResonatorSession t(
      "l50\n1\nn"
      "c20\n1000\n"
      "n"
      "y"
      "C2\n0\n1000\nn"
      "n"
      "n");
  design(t.s.st);
  realisationMenu(t.s);
  EXPECT_EQ(t.s.st.realisationKey, 'l');
  EXPECT_EQ(t.panelRow(Panel::RightTop, 8), " Line Lenght : Lm = 607.5 mm");
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 1), " Line Width = 9.8 mm");
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(RealisationMenuW, TwoCoilsSideBySide) {
  // The first coil's change loop ends before the second coil is asked.
  ResonatorSession t(
      "c"
      "12\n20\n1000\ny"
      "10\n20\n1000\nn"
      "8\n16\n500\nn"
      "n",
      'w');
  design(t.s.st);
  realisationMenuW(t.s);
  // The first coil on the left, the second at column 25 (screen column 66).
  EXPECT_EQ(t.row(1, 42, 65), " Inductance L=100.0 nH  ");
  EXPECT_EQ(t.row(2, 42, 65), " Inner Dia. D=10.0 mm   ");
  const char* top[] = {" L=250.0 nH", " D=8.0 mm",    " l=16.0 mm",
                       " n= 8.2",     " d=1.0-1.2mm", " d=2.0 mm"};
  const char* bottom[] = {" Qu=157.6",  " Qu=500.0",    " Qu=119.8",
                          " Ef=91.7 %", " BW=10.0 MHz", " Lo=0.76 dB"};
  for (int r = 0; r < 6; ++r) {
    std::string want = top[r];
    EXPECT_EQ(t.row(1 + r, 66, 80), want + std::string(15 - want.size(), ' '));
    want = bottom[r];
    EXPECT_EQ(t.row(17 + r, 66, 80), want + std::string(15 - want.size(), ' '));
    EXPECT_EQ(t.s.screen.at(67, 1 + r).fg, 14);
    EXPECT_EQ(t.s.screen.at(67, 17 + r).fg, 1);
  }
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 1).substr(0, 18), " Coil     Qu=197.0");
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(RealisationMenuW, TwoHelicesTheSecondReplacingTheFirst) {
  ResonatorSession t(
      "h"
      "20\n30\n1000\nn"
      "20\n30\n1000\nn"
      "n",
      'w');
  design(t.s.st);
  realisationMenuW(t.s);
  EXPECT_EQ(t.panelRow(Panel::RightTop, 1), " Inductance L = 250.0 nH");
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(RealisationMenuW, LineSectionsForBothCoils) {
  ResonatorSession t(
      "l50\n1\nn"
      "s2\n0\n1000\nn"
      "n"
      "n",
      'w');
  design(t.s.st);
  t.s.st.netX3 = 70;
  realisationMenuW(t.s);
  EXPECT_EQ(t.panelRow(Panel::RightTop, 7), " L1 = 257.8 mm    L2 = 453.5 mm");
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(LineKindMenu, CoaxOrStripUntilNoChange) {
  ResonatorSession t(
      "50\n1\nn"
      "c20\n1000\nn"
      "y"
      "x2\n0\n1000\nn"
      "Y",
      'd');
  design(t.s.st);
  enterLine(t.s);
  lineKindMenu(t.s);
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 1), " Strip Line Qu = 270.4");
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " Change Line or Dimensions (y/N) =");
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(RealisationMenus, RandomAnswersNeverShowANonNumber) {
  // Keys a user might press at these prompts, numbers of every size among
  // them, through every menu and network.
  static const char* pieces[] = {"c",        "h",        "l",     "s",      "y",       "n",
                                 "q",        "\r",       "0\n",   "1\n",    "3\n",     "50\n",
                                 "-5\n",     "1e-300\n", "1e6\n", "1e12\n", "592.2\n", "9999\n",
                                 "0.0001\n", "22\n",     "x\n"};
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 rng(seed);
    std::string keys;
    while (keys.size() < 600) keys += pieces[rng() % std::size(pieces)];
    const char network = "abcdew"[seed % 6];
    ResonatorSession t(keys, network);
    design(t.s.st);
    t.s.st.workingQ = seed % 3 == 0 ? 60 : 10;
    t.s.st.netCE1 = 90;
    t.s.st.netCE2 = 1 / 40.0;
    t.s.st.netDLine = 55;
    // Now and then a reactance of 0, which no table entry fits.
    t.s.st.netX3 = rng() % 4 == 0 ? 0 : 120;
    t.s.st.netX4 = rng() % 4 == 0 ? 0 : 150;
    try {
      if (network == 'w')
        realisationMenuW(t.s);
      else if (network == 'a' || network == 'b')
        realisationMenu(t.s);
      else {
        enterLine(t.s);
        if (network == 'd')
          lineResonatorD(t.s);
        else
          lineResonatorCE(t.s);
        lineKindMenu(t.s);
        airCoil(t.s, t.s.st.L, t.s.st.devRp, t.s.st.Rl);
        helicalResonator(t.s, t.s.st.L, t.s.st.devRp, t.s.st.Rl);
      }
    } catch (const InputExhausted&) {
    }
    EXPECT_TRUE(t.showsOnlyNumbers()) << "seed " << seed << "\n" << t.s.screen.text();
  }
}

}  // namespace
}  // namespace zv
