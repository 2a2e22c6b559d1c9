// Whole designs run in-process, read back from the panels where the user
// reads them: rows that exactly fill their panel, keys of two codes.
#include <gtest/gtest.h>

#include "../networks/program_run.h"

namespace zv {
namespace {

using test::ProgramRun;

TEST(FullRows, ResultsThatFillTheirRowStayInView) {
  struct Case {
    const char* what;
    std::string keys;
    Panel panel;
    int row;
    std::string text;
  };
  const Case cases[] = {
      {"Wilkinson's first row (39 columns in a 39-column panel)",
       "x3.6\nANT\nzs50\n0\nnnDEV\nzs10\n0\nna3\n0\nnqnqw50\n50\n0.66\n", Panel::Panel19, 1,
       " Zsum=50.0 Zline=70.7 Zside=50.0 Ohm"},
      {"C3 above a 19-column stray row", "x100\nANT\nzs50\n0\nnnDEV\nzs10\n15\nnay12\n3\n0\n",
       Panel::MidBlock, 1, " C3 = 73.5 pF"},
      {"C3's stray row itself", "x100\nANT\nzs50\n0\nnnDEV\nzs10\n15\nnay12\n3\n0\n",
       Panel::MidBlock, 3, " Lstray = 12.0 nH:"},
      // Each figure keeps to its field (the resistance drops its decimal),
      // and the line stays in view.
      {"impedance line of a large compensated load",
       "x145\nANT\nzs100000\n100000\nnnDEV\nzs10\n-5\nna", Panel::ImpedanceLine, 1,
       "200000+j   0.0 <=COMP    10.0+j  -5.0"},
      // The full wording would fill all 59 columns and run into the clock:
      // the next one leaves a blank before it.
      {"L-match note of 59 columns",
       "x100\nANT\nzs50\n0\nnnTR\nsfn0.6734\n48.20\n0.1409\n85.24\n1.4536\n32.57\n0.3771\n114."
       "32\nim",
       Panel::MessageLine, 1, "No L-Sect.: INPUT (Too Inductive), OUTPUT (Too Inductive)"},
  };
  for (const Case& c : cases) {
    ProgramRun r(c.keys);
    EXPECT_EQ(r.row(c.panel, c.row), c.text) << c.what;
  }
}

TEST(TwoCodeKeys, OneKeyPressAnswersOneQuestionAndTypesNothing) {
  const std::string up{'\0', 'H'}, down{'\0', 'P'};
  // Up leaves the title screen; Up at "Do You Want Change Load Impedance"
  // is its default (no) and the tube question still waits for its own key;
  // Down in the middle of the device name types nothing.
  ProgramRun r(up + "3.6\nANT\nzs50\n0\n" + up + "nDE" + down + "V\nzs10\n0\nn");
  EXPECT_DOUBLE_EQ(r.st().freq.hz, 3.6e6);
  EXPECT_EQ(r.st().devName, "DEV");
  EXPECT_NEAR(r.st().devRs, 10, 1e-3);
  // A function key at the network choice is ignored like any other key.
  ProgramRun c(up + "3.6\nANT\nzs50\n0\nnnDEV\nzs10\n0\nn" + std::string{'\0', 'a'} + "b");
  EXPECT_EQ(c.st().networkKey, 'b');
}

TEST(AmplifierNotes, TheMessageLineSaysWhatHoldsNow) {
  // A potentially unstable device (K = 0.55): its warning stays unless a
  // design says how it is unstable, and the note of a design goes when a
  // later design succeeds.
  const std::string device = "x100\nANT\nzs50\n0\nnnTR\nsfn0.8\n-60\n0.1\n50\n6\n120\n0.7\n-30\n";
  // No OUTPUT section for this load, whose source makes the output
  // unstable: the line says both.
  const std::string noOutput = "g15\n0.1\n150\n";
  ProgramRun first(device + noOutput);
  EXPECT_EQ(first.row(Panel::MessageLine, 1),
            "Unstable: |Gout| = 1.583 > 1; No L-Sect.: OUTPUT (Rp<=Rl)");
  EXPECT_EQ(first.row(Panel::RightBottom, 6), " Ser. Cap. =   none");
  ProgramRun second(device + noOutput + "ng15\n0.875\n1.4\n");  // on the circle, stable
  EXPECT_EQ(second.row(Panel::MessageLine, 1),
            "Device Only Conditionaly Stable! No L-Sect.: INP (Rp<=Rl)");
  EXPECT_NE(second.row(Panel::RightBottom, 7).find("nH"), std::string::npos);
  // A gain above MAG (16.79 dB for this stable device) is asked again; the
  // design then goes on for the next gain, and the L-match says nothing of
  // the first.
  const std::string stable = "x100\nANT\nzs50\n0\nnnTR\nsfn0.5\n-150\n0.05\n30\n5\n80\n0.4\n-40\n";
  ProgramRun again(stable + "ig17\n12\n0.3\n40\n");
  EXPECT_EQ(again.row(Panel::RightMiddle, 1), " Constant Gain Circle for 12.0 dB:");
  EXPECT_EQ(again.row(Panel::RightMiddle, 3), " Refl.Coef.Load Chosen = 0.300/40.0 °");
  EXPECT_EQ(again.row(Panel::MessageLine, 1),
            "Chosen Load Gives Gp = 16.23 dB! No L-Sect.: INP (Rp<=Rl)");
  // A resistor that leaves the device unstable: the warning on a clean line.
  ProgramRun resistor(device + noOutput + "nr5000\n");
  EXPECT_EQ(resistor.row(Panel::MessageLine, 1), "Device Only Conditionaly Stable!");
}

}  // namespace
}  // namespace zv
