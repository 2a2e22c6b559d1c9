#include "control/main_loop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "control/data_tables.h"
#include "test_support.h"

namespace zv {
namespace {

using test::ScriptedSession;

const std::vector<std::string> kData{std::string(ZV_SOURCE_DIR) + "/data"};

// Title key, 145 MHz, a 50 ohm load, no tube stage, then a device typed in
// series form.
std::string intro(const std::string& devR, const std::string& devX) {
  return "x145\nLOAD\nzs50\n0\nn"
         "n"
         "DEV\nzs" +
         devR + "\n" + devX + "\nn";
}

// One pass of network A or B for the resistive-capacitive device: a
// working Q of 3 and no stray inductance.
const std::string kNetworkPass = "3\n0\n";

// The realisation menu of networks A and B answered with quit, and no
// change of the choice.
const std::string kNoRealisation = "qn";

// The end of a design cycle: three side calculators skipped, the print
// pause, a comment, and the final answer.
std::string cycleEnd(char finalKey) { return std::string("nnn\nmy comment\n") + finalKey; }

TEST(MainLoop, OverviewFollowsDevRpWhileThePromptFollowsDevRs) {
  // devRs = 10 < Rl = 50 but devRp = 100 > Rl: C, D, E and W1 are shown
  // while the prompt offers a..b.
  ScriptedSession t(intro("10", "30"));
  EXPECT_THROW(runProgram(t.s, kData), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::SchematicPanel, 2), " LOAD           (C)           DEV");
  EXPECT_EQ(t.panelRow(Panel::SchematicPanel, 7), " LOAD           (D)           DEV");
  EXPECT_EQ(t.panelRow(Panel::SchematicPanel, 12), " LOAD           (E)           DEV");
  EXPECT_EQ(t.panelRow(Panel::SchematicPanel, 17), " LOAD           (W)           DEV");
  EXPECT_EQ(t.panelRow(Panel::SchematicPanel, 19), " LOAD    (C4)     C2      C1    DEVICE");
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " Choose Circuit (a..b, or (w)ideband)=");
}

TEST(MainLoop, InvalidNetworkKeysAreIgnoredAndThePromptAskedAgain) {
  ScriptedSession t(intro("10", "-5") + "x1");
  EXPECT_THROW(runProgram(t.s, kData), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " Choose Circuit (a..b, or (w)ideband)=");
  EXPECT_EQ(t.s.st.networkKey, 0);
}

TEST(MainLoop, WithRlEqualToDevRsTheChoiceIsAskedAndWSaysItCannotBeBuilt) {
  const std::string upTo = "x145\nLOAD\nzs50\n0\nnnDEV\nzs50\n20\nn";
  ScriptedSession choice(upTo);
  EXPECT_THROW(runProgram(choice.s, kData), InputExhausted);
  EXPECT_EQ(choice.panelRow(Panel::PromptLine, 1), " Choose Circuit (c..e, or (w)ideband)=");
  // W has nothing to transform: its message, and after Return the choice.
  ScriptedSession w(upTo + "w\n");
  EXPECT_THROW(runProgram(w.s, kData), InputExhausted);
  EXPECT_EQ(w.panelRow(Panel::MessageLine, 1), "Not Possible! (Rd=Rl) Try Netw. C, D or E !");
  EXPECT_EQ(w.panelRow(Panel::PromptLine, 1), " Choose Circuit (c..e, or (w)ideband)=");
  EXPECT_FALSE(w.s.st.record.network.has_value());
}

TEST(MainLoop, ADesignCycleSetsUpTheScreenAndQuitsWithTheSavedValues) {
  ScriptedSession t(intro("10", "-5") + "a" + kNetworkPass + "n" + kNoRealisation + cycleEnd('q'));
  EXPECT_EQ(runProgram(t.s, kData), 0);
  EXPECT_EQ(t.panelRow(Panel::TitleLine, 1), "    Working Frequency = 145.000 MHz");
  EXPECT_EQ(t.panelRow(Panel::ImpedanceLine, 1), "  50.0+j  -0.0           10.0+j  -5.0");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 1), " LOAD           (A)           DEV");
  EXPECT_EQ(t.s.screen.at(1, 25).bg, 7);
  // The comment was typed on the yellow message line; it is not kept.
  EXPECT_EQ(t.s.st.extendKey, 'n');
  EXPECT_DOUBLE_EQ(t.s.st.devRs, 10.000001);
  EXPECT_NEAR(t.s.st.Qd, 0.5, 1e-6);
}

TEST(MainLoop, AnyOtherFinalKeyRestoresAndChoosesAgain) {
  // Change the device fields as compensation would, then design again.
  ScriptedSession t(intro("10", "-5") + "b" + kNetworkPass + "n" + kNoRealisation + cycleEnd('C'));
  EXPECT_THROW(runProgram(t.s, kData), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " Choose Circuit (a..b, or (w)ideband)=");
  EXPECT_EQ(t.s.st.networkKey, 'b');
  EXPECT_DOUBLE_EQ(t.s.st.devRs, t.s.saved.devRs);
}

TEST(MainLoop, SideCalculatorQuestionsTakeOnlyTheirLowerCaseLetters) {
  ScriptedSession t(intro("10", "-5") + "a" + kNetworkPass + "n" + kNoRealisation + "CWH");
  EXPECT_THROW(runProgram(t.s, kData), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1),
            " Printer: Press[Return],Write Comments,Press[Prt-Scr]");
}

TEST(MainLoop, ThePrintPauseLeavesAsterisksAndAYellowMessageLine) {
  ScriptedSession t(intro("10", "-5") + "a" + kNetworkPass + "n" + kNoRealisation + "nnn\n");
  EXPECT_THROW(runProgram(t.s, kData), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " " + std::string(53, '*'));
  EXPECT_EQ(t.s.screen.textColorNow(), 14);
  EXPECT_EQ(t.s.screen.cursorRow(), 24);
}

TEST(MainLoop, AQuitKeyInTheAmplifierMenuEndsTheProgram) {
  ScriptedSession t(
      "x145\nLOAD\nzs50\n0\nn"
      "n"
      "DEV\nsf"
      "n0.5\n-150\n0.05\n30\n5\n80\n0.4\n-40\n"
      "iq");
  EXPECT_EQ(runProgram(t.s, kData), 0);
}

TEST(ThreeQuarterWave, TheDeviceBecomesRlInSeriesWithMinusNetX4) {
  DesignState st;
  st.Rl = 50;
  st.netX4 = 20;
  applyThreeQuarterWave(st);
  EXPECT_EQ(st.devRs, 50);
  EXPECT_EQ(st.devXs, -20);
  EXPECT_DOUBLE_EQ(st.devRp, (2500.0 + 400) / 50);
  EXPECT_DOUBLE_EQ(st.devXp, -(2500.0 + 400) / 20);
  st.netX4 = 0;
  applyThreeQuarterWave(st);
  EXPECT_FALSE(std::signbit(st.devXs));  // +0, never -0
}

TEST(MainLoop, AMissingDataFileStopsAtTheTitleScreen) {
  ScriptedSession t("x");
  EXPECT_THROW(runProgram(t.s, {"/nonexistent"}), DataFileError);
  EXPECT_EQ(t.row(13, 37, 41), "V 2.1");
}

}  // namespace
}  // namespace zv
