// The networks as a user meets them: worked examples and edge cases run
// through the whole program on key scripts, read back from the panels.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "control/main_loop.h"
#include "entry/impedance.h"
#include "networks/ladder.h"
#include "networks/network_ladder.h"
#include "networks/network_roads.h"
#include "networks/road_screen.h"
#include "program_run.h"
#include "screen/format.h"

namespace zv {
namespace {

using test::ProgramRun;
using test::upToChoice;

const std::string kA = upToChoice("100", "50", "0", "10", "0");      // device 10, load 50
const std::string kHigh = upToChoice("100", "50", "0", "200", "0");  // device 200, load 50

struct PanelRows {
  Panel panel;
  int row;
  const char* text;
};

struct WorkedExample {
  const char* name;
  std::string keys;
  std::vector<PanelRows> rows;
};

class Worked : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(Worked, ShowsTheQuotedFigures) {
  const WorkedExample& w = GetParam();
  const ProgramRun r(w.keys);
  ASSERT_TRUE(r.exhausted);
  for (const PanelRows& p : w.rows) EXPECT_EQ(r.row(p.panel, p.row), p.text) << w.name;
  EXPECT_EQ(r.t.s.screen.text().find('?'), std::string::npos);
}

void PrintTo(const WorkedExample& w, std::ostream* os) { *os << w.name; }

const WorkedExample kWorked[] = {
    {"A",
     kA + "a3\n0\n",
     {{Panel::Panel12, 1, " Qrl =   0.0,   Qm =  2.0,   Qd =   0.0"},
      {Panel::Panel12, 2, "         Working Q =   3.0"},
      {Panel::Panel14, 1, " L = 47.7 nH"},
      {Panel::Panel14, 2, " Ct = 31.8 pF, Cc = 31.8 pF"},
      {Panel::Panel14, 3, " Xct = 50.0 Ohm   Xcc = 50.0 Ohm"},
      {Panel::Panel14, 4, ""},
      {Panel::LeftBlock, 1, " Cap.C4 Not Used!"},
      {Panel::MidBlock, 1, " Cap. C3 Not Used"}}},
    {"A_stray", kA + "a3\n1\n", {{Panel::Panel14, 4, " 1.0nH:Ct(c)=31.4pF, Cc(c)=31.4pF"}}},
    {"B",
     kA + "b3\n0\n",
     {{Panel::Panel12, 1, " Qrl =   0.0,   Qm =  2.0,   Qd =   0.0"},
      {Panel::Panel14, 1, " L = 79.6 nH"},
      {Panel::Panel14, 2, " Ct = 63.7 pF, Cc = 53.1 pF"},
      {Panel::Panel14, 3, " Xct = 25.0 Ohm   Xcc = 30.0 Ohm"},
      {Panel::LeftBlock, 1, ""}}},
    // Raising Q from 3 to 6 on the repeat: Xcc 60, the inductor 30 ohm more.
    {"B_Q6",
     kA + "b3\n0\ny6\n0\n",
     {{Panel::Panel14, 1, " L = 127.3 nH"},
      {Panel::Panel14, 3, " Xct = 25.0 Ohm   Xcc = 60.0 Ohm"}}},
    // A load of 50 ohm parallel 100 ohm inductive: Xct = 25 || 100 = 20, and
    // the note on the load's compensation.
    {"B_inductive_load",
     " 100\nload\nzp50\nr100\nnndut\nzs10\n0\nnb3\n0\n",
     {{Panel::Panel14, 3, " Xct = 20.0 Ohm   Xcc = 30.0 Ohm"},
      {Panel::LeftBlock, 1, " Load Impedance"},
      {Panel::LeftBlock, 2, " Compensated By"},
      {Panel::LeftBlock, 3, " Circuit Capac."}}},
    {"C_plain",
     kHigh + "c10\n0\n",
     {{Panel::Panel12, 1, " Qrl =   0.0,  Qm =   1.7,  Qd =   1.3"},
      {Panel::Panel12, 2, "         Working Q =  1.7"},
      {Panel::Panel14, 1, " Tuning Cap. Ct = 10.0 pF"},
      {Panel::Panel14, 2, " L = 106.5 nH,  Cc = 18.4 pF"},
      {Panel::Panel14, 3, " Xct = 159.1 Ohm   Xcc = 86.6 Ohm"},
      {Panel::MessageLine, 1, ""}}},
    {"C_designQ_proposal", kHigh + "c100\n", {{Panel::MessageLine, 1, " Minim. Design Q = 14.3"}}},
    // A design Q of 0 leaves the inductor undefined: asked again.
    {"C_designQ_zero", kHigh + "c100\n0\n", {{Panel::PromptLine, 1, "  Design Q ="}}},
    {"C_designQ",
     kHigh + "c100\n20\n0\n",
     {{Panel::Panel12, 1, " Qrl =   0.0,  Qm =   1.7,  Qd =  12.6"},
      {Panel::Panel12, 2, "         Working Q = 20.0"},
      {Panel::Panel14, 1, " Tuning Cap. Ct = 145.4 pF"},
      {Panel::Panel14, 2, " L = 15.9 nH,  Cc = 18.4 pF"},
      {Panel::Panel14, 3, " Xct = 10.9 Ohm   Xcc = 86.6 Ohm"}}},
    {"D",
     kHigh + "d3\n0\n",
     {{Panel::Panel12, 1, " Qrl =   0.0,  Qm =   1.7,  Qd =   0.0"},
      {Panel::Panel12, 2, "         Working Q =   3.0"},
      {Panel::Panel14, 1, " L = 134.5 nH"},
      {Panel::Panel14, 2, " C1 = 23.9 pF C2 = 39.0 pF"},
      {Panel::Panel14, 3, " Xc1 = 66.7 Ohm   Xc2 = 40.8 Ohm"}}},
    {"D_stray", kHigh + "d3\n1\n", {{Panel::Panel14, 4, " 1.0nH:C1(c)=23.7pF, C2(c)=38.4pF"}}},
    {"E",
     kHigh + "e3\n0\n",
     {{Panel::Panel14, 1, " L = 106.10 nH"},
      {Panel::Panel14, 2, " Ct = 39.0 pF, Cc = 44.8 pF"},
      {Panel::Panel14, 3, " Xct = 40.8 Ohm   Xcc = 35.5 Ohm"},
      {Panel::MessageLine, 1, ""}}},
    // The corrected values of E take width 4.
    {"E_stray", kHigh + "e3\n1\n", {{Panel::Panel14, 4, " 1.0nH:Ct(c)=38.4pF, Cc(c)=44.0pF"}}},
    {"W_second",
     kA + "w0\n",
     {{Panel::Panel12, 2, "         Working Q =   0.6"},
      {Panel::Panel14, 1, " L1 = 17.7 nH, L2 = 39.6 nH"},
      {Panel::Panel14, 2, " C1 = 79.1 pF, C2 = 35.4 pF"},
      {Panel::Panel14, 3, " Xc1 = 20.1 Ohm   Xc2 = 45.0 Ohm"}}},
    {"W_first",
     kHigh + "w0\n",
     {{Panel::Panel12, 2, "         Working Q =   0.5"},
      {Panel::Panel14, 1, " L1 = 159.2 nH, L2 = 79.6 nH"},
      {Panel::Panel14, 2, " C1 = 8.0 pF, C2 = 15.9 pF"},
      {Panel::Panel14, 3, " Xc1 = 200.0 Ohm   Xc2 = 100.0 Ohm"},
      {Panel::LeftBlock, 1, " Cap.C4 Not Used!"}}},
    {"W_stray", kA + "w2.5\n", {{Panel::Panel14, 4, " 2.5nH:C1(c)=73.4pF, C2(c)=34.2pF"}}},
};

INSTANTIATE_TEST_SUITE_P(Networks, Worked, ::testing::ValuesIn(kWorked),
                         [](const ::testing::TestParamInfo<WorkedExample>& p) {
                           return std::string(p.param.name);
                         });

// ---- The working-Q dialogue and the compensation steps, through the
// program.

TEST(WorkingQ, ProposesTheLargestFigureButOnlyQmBounds) {
  // Qm = 1.5 (Rl = 3.25 devRs), qd = 3.0, Qrl = 0.5.
  const std::string keys = upToChoice("100", "32.5", "-16.25", "10", "-30") + "a";
  const ProgramRun refused(keys + "1.4\n");
  ASSERT_TRUE(refused.exhausted);
  EXPECT_EQ(refused.row(Panel::MessageLine, 1), " Minim. Working Q =  3.0");
  EXPECT_EQ(refused.row(Panel::Panel12, 1), " Qrl =   0.5,   Qm =  1.5,   Qd =   3.0");
  EXPECT_EQ(refused.t.panelRow(Panel::PromptLine, 1), "  Working Q =");
  const ProgramRun r(keys + "1.4\n2\n");
  EXPECT_DOUBLE_EQ(r.st().workingQ, 2.0);
  EXPECT_EQ(r.row(Panel::Panel12, 2), "         Working Q =   2.0");
  EXPECT_EQ(r.row(Panel::MessageLine, 1), "");
}

TEST(WorkingQ, EqualResistancesAreImpossibleAfterTheDialogue) {
  const std::string keys = upToChoice("100", "50", "0", "50", "0") + "a5\n";
  const ProgramRun waiting(keys);  // waiting for Return
  ASSERT_TRUE(waiting.exhausted);
  EXPECT_EQ(waiting.row(Panel::MessageLine, 1), "Not Possible! (Rs>=Rl) Try Netw. C or D !");
  EXPECT_DOUBLE_EQ(waiting.st().workingQ, 5.0);
}

TEST(WorkingQ, NetworkBMatchesToTheLoadsParallelResistance) {
  // Load 30 + j40 has Rp = 83.3: Qm = sqrt(83.3/10 - 1) = 2.71, not 1.41.
  const std::string keys = upToChoice("100", "30", "40", "10", "0") + "b";
  const ProgramRun refused(keys + "2\n");
  EXPECT_EQ(refused.row(Panel::Panel12, 1), " Qrl =   1.3,   Qm =  2.7,   Qd =   0.0");
  const ProgramRun r(keys + "2\n3\n");
  EXPECT_DOUBLE_EQ(r.st().workingQ, 3.0);
  // The impedance line still shows the load in its series form.
  EXPECT_EQ(r.row(Panel::ImpedanceLine, 1), "  30.0+j  40.0           10.0+j  -0.0");
}

TEST(Compensation, C3UsedShowsItsValuesAndMarksTheDevice) {
  // Device 10 + j20: Xp = 25 ohm, Rp = 50; C3 = 1/(w 25) = 63.7 pF.
  const ProgramRun r(upToChoice("100", "80", "0", "10", "20") + "ay2\n");
  ASSERT_TRUE(r.exhausted);
  const DesignState& st = r.st();
  EXPECT_EQ(r.row(Panel::MidBlock, 1), " C3 = 63.7 pF");
  EXPECT_EQ(r.row(Panel::MidBlock, 2), " Xc3 = 25.0 Ohm");
  EXPECT_EQ(r.row(Panel::MidBlock, 3), " Lstray = 2.0 nH:");
  EXPECT_EQ(r.row(Panel::MidBlock, 4), " C3(com)=  60.6 pF");
  EXPECT_EQ(r.row(Panel::ImpedanceLine, 1), "  80.0+j  -0.0   COMP=>  50.0+j  -0.0");
  EXPECT_EQ(r.row(Panel::Panel12, 1), " Qrl =   0.0,   Qm =  0.8,   Qd =   0.0");
  EXPECT_DOUBLE_EQ(st.devRs, st.devRp);
  EXPECT_EQ(st.devXp, -1e12);
  EXPECT_EQ(st.devXs, -1e-12);
}

TEST(Compensation, C3DeclinedOrNotOffered) {
  const ProgramRun d(upToChoice("100", "80", "0", "10", "20") + "aY");  // only lower-case y uses it
  EXPECT_EQ(d.row(Panel::MidBlock, 1), "Com.Cap.C3 Avoided!");
  EXPECT_NEAR(d.st().devRs, 10, 1e-5);
  EXPECT_FALSE(d.st().c3Used);
  const ProgramRun c(upToChoice("100", "80", "0", "10", "-20") + "a");
  EXPECT_EQ(c.row(Panel::MidBlock, 1), " Cap. C3 Not Used");
}

TEST(Compensation, InductiveLoadBecomesItsParallelResistance) {
  // Load 30 + j40: Rp = 83.33, Xp = 62.5: C4 = 25.5 pF.
  const std::string keys = upToChoice("100", "30", "40", "10", "0") + "a3\n0\n";
  const ProgramRun r(keys);
  ASSERT_TRUE(r.exhausted);
  const DesignState& st = r.st();
  EXPECT_DOUBLE_EQ(st.Rl, st.loadRp);
  EXPECT_DOUBLE_EQ(st.loadRs, st.loadRp);
  EXPECT_EQ(st.loadXs, 1e-06);
  EXPECT_EQ(st.loadXp, 1000000);
  EXPECT_EQ(st.Qrl, 0);  // no reactance is left
  EXPECT_TRUE(st.c4Used);
  EXPECT_EQ(r.row(Panel::ImpedanceLine, 1), "  83.3+j   0.0 <=COMP    10.0+j  -0.0");
  EXPECT_EQ(r.row(Panel::LeftBlock, 1), " C4 = 25.5 pF");
  EXPECT_EQ(r.row(Panel::LeftBlock, 2), " Xc4 = 62.5 Ohm");
  EXPECT_EQ(r.row(Panel::LeftBlock, 3), "");  // no stray typed yet
  const ProgramRun stray(keys + "3\n");
  EXPECT_EQ(stray.row(Panel::LeftBlock, 3), " Lstray = 3.0 nH:");
  EXPECT_EQ(stray.row(Panel::LeftBlock, 4), " C4(com)=  24.7 pF");
  // A capacitive load keeps its series form.
  const ProgramRun c(upToChoice("100", "30", "-40", "10", "0") + "a3\n0\n");
  EXPECT_NEAR(c.st().Rl, 30, 1e-5);
  EXPECT_FALSE(c.st().c4Used);
  EXPECT_EQ(c.row(Panel::LeftBlock, 1), " Cap.C4 Not Used!");
}

// The screen dialogue's result blocks, reported a road made by hand.
struct Blocks {
  explicit Blocks(std::string keys) : t(std::move(keys)), dialogue(screenDialogue(t.s)) {
    t.s.st.freq.hz = 100e6;
    t.s.st.freq.omega = r.ports.omega = 6.283185307e8;
  }
  // The block's rows, the stray question and the corrected row.
  void show() {
    dialogue->report(RoadStep::Designed, r);
    r.LstrayNh = dialogue->strayNh(r, RoadDialogue::Stray::Network);
    dialogue->report(RoadStep::StrayApplied, r);
  }
  std::string row(Panel p, int n) const { return t.panelRow(p, n); }
  test::ScriptedSession t;
  Road r;
  std::unique_ptr<RoadDialogue> dialogue;
};

TEST(ResultBlocks, ZeroStraySetsCorrectedValuesAndWidebandLeavesL) {
  Blocks b("0\n0\n1\n");
  DesignState& st = b.t.s.st;
  st.L = 5e-9;
  b.r.network = 'w';
  b.r.w = {2, 0, 0, 10, 20, 30, 40, 0};
  b.show();
  EXPECT_EQ(st.L, 5e-9);
  EXPECT_EQ(b.row(Panel::Panel14, 4), "");
  // A negative reactance is shown as a negative part, with its sign.
  b.r.network = 'a';
  b.r.a = {10, 20, 30, -40};
  b.show();
  EXPECT_EQ(b.row(Panel::Panel14, 1), " L = 47.7 nH");
  EXPECT_EQ(b.row(Panel::Panel14, 2), " Ct = 53.1 pF, Cc = -39.8 pF");
  // A series capacitor of zero reactance has no finite value: not needed.
  b.r.a.netX4 = 0;
  b.show();
  EXPECT_EQ(b.row(Panel::Panel14, 2), " Ct = 53.1 pF, Cc = --- pF");
  EXPECT_EQ(b.row(Panel::Panel14, 3), " Xct = 30.0 Ohm   Xcc = 0.0 Ohm");
  EXPECT_EQ(b.row(Panel::Panel14, 4), " 1.0nH:Ct(c)=52.0pF, Cc(c)=---pF");
  EXPECT_EQ(b.row(Panel::MessageLine, 1), " ---: Element Not Needed (Short or Open)");
}

// ---- Network paths through the main loop.

TEST(NetworkPaths, AWithC3AndC4RepeatsFromThePassCopy) {
  // Load 30 + j40 (C4), device 8 + j12 (C3 offered).
  const std::string keys = upToChoice("100", "30", "40", "8", "12") + "ay0\n3\n0\n0\ny" + "y0\n";
  const ProgramRun r(keys);
  ASSERT_TRUE(r.exhausted);
  // The second pass offers C3 again, on the device as it was.
  EXPECT_EQ(r.row(Panel::MidBlock, 1), " C3 = 91.8 pF");
  EXPECT_EQ(r.row(Panel::ImpedanceLine, 1), "  83.3+j   0.0 <=COMP=>  26.0+j  -0.0");
}

TEST(NetworkPaths, BlocksWriteTheirRowsInTheirColours) {
  const ProgramRun r(upToChoice("100", "30", "40", "8", "12") + "ay1.5\n3\n2\n4\n");
  ASSERT_TRUE(r.exhausted);
  auto fg = [&](Panel p, int row, int col) {
    const PanelSpec& sp = panelSpec(p);
    return static_cast<int>(r.t.s.screen.at(sp.x1 + col - 1, sp.y1 + row - 1).fg);
  };
  EXPECT_EQ(fg(Panel::LeftBlock, 1, 2), 7);  // C4
  EXPECT_EQ(fg(Panel::LeftBlock, 2, 2), 3);  // Xc4, cyan
  EXPECT_EQ(fg(Panel::LeftBlock, 3, 2), 7);  // Lstray, back to light grey
  EXPECT_EQ(fg(Panel::MidBlock, 1, 2), 10);  // C3
  EXPECT_EQ(fg(Panel::MidBlock, 2, 2), 2);   // Xc3, green
  EXPECT_EQ(fg(Panel::MidBlock, 3, 2), 10);  // Lstray
  EXPECT_EQ(fg(Panel::Panel12, 2, 10), 13);  // Working Q, light magenta
  EXPECT_EQ(fg(Panel::Panel14, 2, 2), 12);   // Ct, Cc
  EXPECT_EQ(fg(Panel::Panel14, 3, 2), 4);    // Xct, Xcc, red
  EXPECT_EQ(fg(Panel::Panel14, 4, 2), 12);   // corrected values
}

TEST(NetworkPaths, CRepeatAsksCtAgainAndShowsInductiveMinimum) {
  // Device 150 + j200 is inductive: Xp = 312.5, Cd = -5.1 pF.
  const std::string keys = upToChoice("100", "50", "0", "150", "200") + "c";
  ProgramRun r(keys);
  ASSERT_TRUE(r.exhausted);
  EXPECT_EQ(r.row(Panel::MessageLine, 1), " Minim. Tuning Cap. Ct =  5.1 pF");
  ProgramRun again(keys + "0\n0\ny");
  EXPECT_EQ(again.row(Panel::Panel14, 1), " Tuning Cap. Ct = 0.0 pF");
  EXPECT_EQ(again.t.panelRow(Panel::PromptLine, 1), "  Tuning Cap. Ct (pF) =");
}

TEST(NetworkPaths, ImpossibleDesignsGoBackToTheNetworkChoiceAfterReturn) {
  struct End {
    std::string keys;
    const char* message;
  };
  const End ends[] = {
      {kA + "c", "Not Possible! (Rp<=Rl) Try Netw. A,B,D"},
      {kA + "d", "(Rd<Rl)Try Netw.A,B,C or Exchange(Rd=Rl,Rl=Rd)!"},
      {kHigh + "a3\n", "Not Possible! (Rs>=Rl) Try Netw. C or D !"},
      {kHigh + "b3\n", "Not Possible! (Rs>=Rl) Try Netw. C or D !"},
      // A load from a reflection above 1 has a negative resistance.
      {" 100\nload\nsn2\n30\nnndut\nzs10\n0\nna", "Not Possible! (R<=0) Negative Resistance !"},
      {" 100\nload\nsn2\n30\nnndut\nzs10\n0\nnw", "Not Possible! (R<=0) Negative Resistance !"},
      {" 100\nload\nsn2\n30\nnndut\nzs10\n0\nne", "Not Possible! (R<=0) Negative Resistance !"},
  };
  for (const End& e : ends) {
    const ProgramRun waiting(e.keys);
    EXPECT_TRUE(waiting.exhausted) << e.message;
    EXPECT_EQ(waiting.row(Panel::MessageLine, 1), e.message);
    // After Return the overview and the network choice are back, the
    // message still in view; nothing typed before is lost.
    const ProgramRun r(e.keys + "\n");
    EXPECT_TRUE(r.exhausted) << e.message;
    EXPECT_EQ(r.row(Panel::MessageLine, 1), e.message);
    EXPECT_EQ(r.t.s.screen.at(42, 1).bg, 5) << e.message;  // the magenta overview
    EXPECT_NE(r.t.panelRow(Panel::PromptLine, 1).find("Choose Circuit"), std::string::npos)
        << e.message;
  }
}

TEST(NetworkPaths, EReportsADesignThatDoesNotExist) {
  // m3 < 0 at Q = 3.24: no values, the message, the minimum where it exists.
  const std::string keys = upToChoice("14.9924", "171.557", "0", "190.216", "-384.217") + "e";
  ProgramRun proposal(keys);
  EXPECT_EQ(proposal.row(Panel::MessageLine, 1), " Minim. Working Q =  4.2");
  ProgramRun r(keys + "3.24\n");
  ASSERT_TRUE(r.exhausted);
  EXPECT_EQ(r.row(Panel::MessageLine, 1), "Working Q Too Low or Not Possible!");
  EXPECT_EQ(r.row(Panel::Panel14, 1), "");
  ProgramRun ok(keys + "3.24\ny4.5\n0\n");
  EXPECT_EQ(ok.row(Panel::MessageLine, 1), "");
  EXPECT_NE(ok.row(Panel::Panel14, 2).find(" Ct = "), std::string::npos);
}

TEST(NetworkPaths, WidebandBothVariantsInOneChoice) {
  // Load 50 + j50 (Rp = 100 after C4), device 70 - j50 (Rp = 105.7): the
  // first variant against 100 ohm, then the second (70 < 100).
  const ProgramRun r(upToChoice("100", "50", "50", "70", "-50") + "w0\n0\n0\n");
  ASSERT_TRUE(r.exhausted);
  EXPECT_EQ(r.row(Panel::HeadPanel, 3), " LOAD     C2      C1     (C3)   DEVICE");
  EXPECT_EQ(r.row(Panel::LeftBlock, 1), " C4 = 15.9 pF");
  EXPECT_EQ(r.row(Panel::MidBlock, 1), " Cap. C3 Not Used");
  EXPECT_EQ(r.st().ladder.variant, 2);
}

TEST(NetworkPaths, WidebandFallsBackToTheFirstVariantAfterC3) {
  // Device 20 + j40 with C3 becomes 100 ohm, above the 50 ohm load.
  const ProgramRun r(upToChoice("100", "50", "0", "20", "40") + "wy0\n0\n");
  ASSERT_TRUE(r.exhausted);
  EXPECT_EQ(r.st().ladder.variant, 1);
  EXPECT_EQ(r.row(Panel::HeadPanel, 3), " LOAD    (C4)     C2    C1,(C3) DEVICE");
  EXPECT_EQ(r.row(Panel::LeftBlock, 1), "");  // no load note: C2 is not at the load
  EXPECT_EQ(r.row(Panel::Panel12, 2), "         Working Q =   0.3");
}

// ---- The ladder the dialogues leave, against the device as entered.

TEST(NetworkPaths, LastLadderMatchesTheEnteredDevice) {
  struct Flow {
    const char* name;
    std::string keys;
  };
  const Flow flows[] = {
      {"A_C3_C4_strays", upToChoice("100", "30", "40", "8", "12") + "ay1.5\n3\n2\n4\n"},
      {"B_C3_reactive_load", upToChoice("100", "104.258", "135.124", "8", "12") + "by1\n5\n2\n"},
      {"C_designQ_C4", upToChoice("100", "30", "40", "150", "-200") + "c100\n40\n3\n"},
      {"C_plain_capacitive", upToChoice("100", "30", "-40", "150", "-200") + "c1\n2\n"},
      {"D_reactive", upToChoice("100", "30", "-40", "150", "-200") + "d4\n2\n"},
      {"E_reactive", upToChoice("100", "30", "-40", "150", "-200") + "e6\n2\n"},
      {"W_both", upToChoice("100", "50", "50", "70", "-50") + "w1\n2\n3\n"},
      {"W_fallback", upToChoice("100", "50", "-30", "20", "40") + "wy1\n2\n"},
  };
  for (const Flow& f : flows) {
    const ProgramRun r(f.keys);
    ASSERT_TRUE(r.exhausted) << f.name;
    const DesignState& st = r.st();
    const DesignPorts& sv = r.t.s.saved;
    const std::complex<double> zLoad(sv.Rl, sv.loadXs), zDev(sv.devRs, sv.devXs);
    const double fHz = st.freq.omega / (2 * M_PI);
    const auto ladder = lastNetworkLadder(st);
    ASSERT_FALSE(ladder.empty()) << f.name;
    const double g = std::abs(matchReflection(inputImpedance(ladder, zLoad, fHz), zDev));
    EXPECT_LT(g, 1e-9) << f.name;
  }
}

// ---- Three-quarter-wave mode, entered as the realisation menu would.

class HookedKeyboard : public Keyboard {
 public:
  HookedKeyboard(std::string script, std::size_t at, std::function<void()> hook)
      : inner_(std::move(script)), at_(at), hook_(std::move(hook)) {}
  int readKey() override {
    if (n_++ == at_) hook_();
    return inner_.readKey();
  }

 private:
  ScriptedKeyboard inner_;
  std::size_t at_, n_ = 0;
  std::function<void()> hook_;
};

TEST(NetworkPaths, ThreeQuarterWaveModeAsksForNetworkC) {
  const std::string first = kA + "a3\n0\nn" + "qn";
  test::ScriptedSession t;
  HookedKeyboard keys(first + "nnn\n\nc", first.size(), [&] { t.s.st.extendKey = 'y'; });
  t.s.keys = &keys;
  EXPECT_THROW(runProgram(t.s, {std::string(ZV_SOURCE_DIR) + "/data"}), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " Choose Netw.C to Proceed 3/4 Wave Line Calc.!");
}

TEST(NetworkPaths, ThreeQuarterWaveModeLeadsToNetworkC) {
  // Network A, its realisation menu left at once, then the side questions.
  const std::string first = kA + "a3\n0\nn" + "qn";
  test::ScriptedSession t;
  HookedKeyboard keys(first + "nnn\n\nc" + "\nc10\n20\n0\nnq", first.size(),
                      [&] { t.s.st.extendKey = 'y'; });
  t.s.keys = &keys;
  int rc = -1;
  try {
    rc = runProgram(t.s, {std::string(ZV_SOURCE_DIR) + "/data"});
  } catch (const InputExhausted&) {
  }
  EXPECT_EQ(rc, 0);
  const DesignState& st = t.s.st;
  EXPECT_EQ(st.devRs, st.Rl);
  EXPECT_DOUBLE_EQ(st.devXs, -st.netX4);
  EXPECT_EQ(st.networkKey, 'c');
  // The network C design ran on the line's device: Rp = (Rl^2 + Xcc^2) / Rl.
  EXPECT_NEAR(st.devRp, (50.0 * 50.0 + 50.0 * 50.0) / 50.0, 1e-3);
}

}  // namespace
}  // namespace zv
