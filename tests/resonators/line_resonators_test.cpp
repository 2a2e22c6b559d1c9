#include "resonators/line_resonators.h"

#include <gtest/gtest.h>

#include "resonator_session.h"
#include "resonators/line_resonators.h"

namespace zv {
namespace {

using test::ResonatorSession;
using test::Rows;

const Rows kAirLine = {" Line Char. Imped. Zc = 50.0 Ohm", " Phase Vel.= 1.000,  Er = 1.00"};
const std::string kRatios = " W/H =   4.92     D/d =   2.30";

// A session in which enterLine has taken a 50 ohm air line.
struct LineSession : ResonatorSession {
  explicit LineSession(std::string more, char network = 'a')
      : ResonatorSession("50\n1\nn" + more, network) {
    enterLine(s);
  }
  int color(int panelRowNo, int col = 2) const { return s.screen.at(41 + col, panelRowNo).fg; }
};

TEST(EnterLine, ShowsTheLineAndKeepsItsRatios) {
  ResonatorSession t("0\n50\n1\nn");  // Zc = 0 is refused at its prompt
  selectPanel(t.s, Panel::RightBottom);
  t.s.write("old");
  enterLine(t.s);
  EXPECT_EQ(t.rows(Panel::RightTop, 1, 3), (Rows{kAirLine[0], kAirLine[1], ""}));
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 1), "");
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " Change Line Char. Imped. or Er (y/N) =");
  const DesignState& st = t.s.st;
  EXPECT_EQ(st.Zc, 50);
  EXPECT_EQ(st.Er, 1);
  EXPECT_NEAR(st.stripWH, 4.916, 0.001);
  EXPECT_EQ(st.stripWH0, st.stripWH);
  EXPECT_EQ(st.velocityFactor, 1);
  EXPECT_NEAR(st.coaxDd, 2.3010, 0.0001);
  EXPECT_NEAR(st.coaxFactor, 38.120, 0.001);
}

TEST(EnterLine, AnImpedanceTooHighForAStripIsSaidAndAskedAgain) {
  ResonatorSession t("300\n4\n");
  EXPECT_THROW(enterLine(t.s), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), " Zc x Sqrt(Er) Must Be Below 592.19 Ohm!");
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " Line Char. Imped. Zc (Ohm) =");
  EXPECT_EQ(t.s.st.Zc, 0);  // nothing taken

  ResonatorSession again("300\n4\n50\n4.5\ny50\n1\nn");  // and a change of Er after it
  enterLine(again.s);
  EXPECT_EQ(again.panelRow(Panel::MessageLine, 1), "");
  EXPECT_EQ(again.rows(Panel::RightTop, 1, 2), kAirLine);
}

TEST(LineResonatorCE, WorkedExampleOfNetworkCWithItsTap) {
  // XL = 40 ohm in a 50 ohm line: atan(0.8) / (2 pi) = 0.107 wavelengths;
  // Zc / Xc = 50 / 90 takes entry 5.
  LineSession t("", 'c');
  t.s.st.netCE2 = 1 / 40.0;
  t.s.st.netCE1 = 90;
  lineResonatorCE(t.s);
  EXPECT_EQ(t.rows(Panel::RightTop, 1, 8),
            (Rows{kAirLine[0], kAirLine[1], kRatios, " Zc/Xc =  0.6",
                  " Bandwidth BW(line) = 6.0 MHz", " BW(line) = 60.0 % of BW(lumped)",
                  " Tap frm Cold End(instd Cc)=156.1mm", " Line Lenght : Lm = 321.9 mm"}));
  EXPECT_EQ(t.color(8), 14);
  EXPECT_EQ(t.color(7), 15);
  EXPECT_EQ(t.s.screen.textColorNow(), 4);  // PromptLine selected after white was set
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
}

TEST(LineResonatorCE, NetworkEHasNoTapAndSmallRatiosAreSaid) {
  // Zc / Xc = 0.1 takes entry 0 with a message; the line is short too.
  LineSession t("", 'e');
  t.s.st.netCE2 = 1 / 10.0;
  t.s.st.netCE1 = 500;
  lineResonatorCE(t.s);
  EXPECT_EQ(t.panelRow(Panel::RightTop, 7).substr(0, 20), " Line Lenght : Lm = ");
  EXPECT_EQ(t.color(7), 14);
  EXPECT_EQ(t.panelRow(Panel::RightTop, 8), "");
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), " Line Too Short! Zc/Xc Too Small!");
}

TEST(LineResonatorAB, WorkedExample) {
  // Two sections for 30 and 45 ohm; Zc / Xct = 50 / 120 takes entry 1.
  LineSession t("");
  DesignState& st = t.s.st;
  st.devXp = -500;
  st.netX1 = 30;
  st.netX2 = 45;
  st.netX3 = 120;
  lineResonatorAB(t.s);
  EXPECT_EQ(t.rows(Panel::RightTop, 3, 8),
            (Rows{kRatios, " Lm1 = 257.8 mm    Lm2 = 349.6 mm", " Zc/Xp =  0.1    Zc/Xct =  0.4",
                  " Bandwidth BW(line) = 4.5 MHz", " BW(line) = 44.9 % of BW(lumped)",
                  " Line Lenght : Lm = 607.5 mm"}));
  EXPECT_EQ(t.color(8), 14);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
}

TEST(LineResonatorAB, MessagesStandSideBySide) {
  struct Case {
    double workingQ, Xct;
    const char* message;
    const char* bandwidth;
  };
  const Case cases[] = {
      {60, 180, " Line Too Short! Zc/Xct Too Small!", " Bandwidth BW(line) = 0.6 MHz"},  // entry 0
      {10, 10, " Zc/Xct Too Big!", " Bandwidth BW(line) = 9.7 MHz"},                     // entry 28
      {10, 0, " Zc/Xct Too Big! Some Values Not Computable!", " Bandwidth BW(line) = 9.7 MHz"},
  };
  for (const Case& c : cases) {
    LineSession t("");
    DesignState& st = t.s.st;
    st.workingQ = c.workingQ;
    st.devXp = -500;
    st.netX1 = 30;
    st.netX2 = 45;
    st.netX3 = c.Xct;
    lineResonatorAB(t.s);
    EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), c.message) << c.Xct;
    EXPECT_EQ(t.panelRow(Panel::RightTop, 6), c.bandwidth) << c.Xct;
    EXPECT_TRUE(t.showsOnlyNumbers());
  }
}

TEST(LineResonatorW, WorkedExample) {
  LineSession t("");
  DesignState& st = t.s.st;
  st.devXp = -500;
  st.netX1 = 30;
  st.netX3 = 70;
  lineResonatorW(t.s);
  EXPECT_EQ(t.rows(Panel::RightTop, 3, 8),
            (Rows{kRatios, " Zc/Xp =  0.1    Zc/Xct =  0.7", " Bandwidth BW(line) = 6.6 MHz",
                  " BW(line) = 65.7 % of BW(lumped)", " L1 = 257.8 mm    L2 = 453.5 mm", ""}));
  EXPECT_EQ(t.color(7), 14);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
}

TEST(LineResonatorD, WorkedExample) {
  // Zc / Xc2 = 50 / 150 rounds to entry 0: too small.
  LineSession t("");
  DesignState& st = t.s.st;
  st.devXp = -500;
  st.netDLine = 55;
  st.netX3 = 80;
  st.netX4 = 150;
  lineResonatorD(t.s);
  EXPECT_EQ(t.rows(Panel::RightTop, 3, 8),
            (Rows{kRatios, " Zc/Xp = 0.7, Zc/Xc2 = 0.3", " Bandwidth BW(line) = 3.5 MHz",
                  " BW(line) = 35.4 % of BW(lumped)", " Line Lenght : Lm = 397.4 mm", ""}));
  EXPECT_EQ(t.color(7), 14);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), " Zc/Xc2 Too Small!");
}

TEST(LineResonators, AZeroTableEntryIsSaidNotShown) {
  LineSession t("");
  DesignState& st = t.s.st;
  st.tableH.fill(0);
  st.devXp = -500;
  st.netDLine = 55;
  st.netX3 = 80;
  st.netX4 = 150;
  lineResonatorD(t.s);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), " Zc/Xc2 Too Small! Some Values Not Computable!");
  EXPECT_TRUE(t.showsOnlyNumbers());
}

}  // namespace
}  // namespace zv
