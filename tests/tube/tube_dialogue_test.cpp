// The tube stage as a user meets it: its prompts, the current-sample entry,
// the lead-inductance dialogue and the result panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support.h"
#include "tube/current_analysis.h"
#include "tube/lead_inductance.h"
#include "tube/prompt_log.h"
#include "tube/tube_stage.h"

namespace zv {
namespace {

using test::PromptLog;
using test::ScriptedSession;
using Rows = std::vector<std::string>;

Rows panelRows(const ScriptedSession& t, Panel p, int n) {
  Rows r;
  for (int i = 1; i <= n; ++i) r.push_back(t.panelRow(p, i));
  return r;
}

// Triode, typed currents: Ep 2000, Vp 1800, Es 0, Eg 100, Vg 200, Ib 500 mA,
// Ic 50 mA, idle 100 mA, gm 10 mS, Cgk 20 pF, Lk 10 nH, at 14 MHz.
const char* kTriode = "2000\n1800\n0\n100\n200\nn500\n50\n100\n10\n20\n10\n";

TEST(TubeStageDialogue, TriodeWithTypedCurrents) {
  ScriptedSession t(kTriode);
  PromptLog log(t);
  t.s.st.freq.omega = 6.283185307 * 14e6;
  computeTubeStage(t.s);

  EXPECT_EQ(log.prompts,
            (Rows{"Plate DC Voltage (V) =", "Plate Peak RF Voltage (V) =",
                  "Screen DC Voltage (V) =", "Grid DC Voltage (V) =", "Grid Peak RF Voltage (V) =",
                  "Current Computation (y/N) =", "Max. Plate DC Current (mA) =",
                  "Max. Grid DC Current (mA) =", "Idle Plate DC Current (mA) =",
                  "Tube Transconductance (mS) =", "Grid to Cathode Capacitance (pF) =",
                  "Cath.or(grnd)Grid Lead Ind.(nH)(0 if calc.need)="}));
  EXPECT_EQ(panelRows(t, Panel::RightTop, 6),
            (Rows{" Plate DC Voltage = 2000.0 V", " Plate Peak RF Voltage = 1800.0 V",
                  " Plate Max. DC Current = 500.0 mA", " Plate Idle DC Current = 100.0 mA",
                  " Plate Fund.Peak Current = 785.4 mA", ""}));
  EXPECT_EQ(panelRows(t, Panel::HeadPanel, 4),
            (Rows{" Plate DC Input Power = 1000.0 W", " Plate Disipat. Power = 293.1 W",
                  " Plate Efficiency =  70.7 %", ""}));
  EXPECT_EQ(t.panelRow(Panel::TitleLine, 1), " Plate RF Output Power = 706.9 W");
  EXPECT_EQ(t.panelRow(Panel::ImpedanceLine, 1), " Plate Out.Load Resist.= 2291.8 Ohm");
  EXPECT_EQ(panelRows(t, Panel::RightMiddle, 7),
            (Rows{" Grid DC Voltage = 100.0 V", " Grid Peak RF Voltage = 200.0 V",
                  " Grid Max. DC Current =  50.0 mA", " Grid Fund.Peak Current =  78.5 mA",
                  " Grid Disipat. Power =   5.0 W", " Grid Drive RF Power =   8.2 W",
                  " Grid Input Load Resist.= 2449.9 Ohm"}));
  EXPECT_EQ(panelRows(t, Panel::Panel14, 4),
            (Rows{" Cathode to Grid Capac. =  20.0 pF", " Cathode Lead Inductance =  10.0 nH",
                  " Cathode Drive RF Power = 110.3 W", " Cathode Input Load Resist.= 230.7 Ohm"}));
  EXPECT_EQ(t.panelRow(Panel::Panel12, 1), " Tube Transconductance =  10.0 mS");

  // Colours: the input resistances in yellow, the cathode block white, the
  // grid block red on cyan; no screen block, so RightBottom stays black.
  const Screen& sc = t.s.screen;
  EXPECT_EQ(sc.at(43, 16).fg, 14);
  EXPECT_EQ(sc.at(43, 15).fg, 4);
  EXPECT_EQ(sc.at(43, 15).bg, 3);
  EXPECT_EQ(sc.at(2, 14).fg, 15);
  EXPECT_EQ(sc.at(2, 17).fg, 14);
  EXPECT_EQ(sc.at(50, 20).bg, 0);
  EXPECT_EQ(sc.at(50, 9).bg, 0);  // SchematicPanel cleared to black
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 1), "");
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
}

TEST(TubeStageDialogue, TetrodeWithSampledCurrentsShowsScreenAndGridBlocks) {
  ScriptedSession t(
      "2500\n2200\n350\n80\n120\ny"
      // the plate set continues on a second line; words after the 13th are ignored
      "2.4 2.2 1.8 1.3 0.8 0.4 0.1\n0 0 0 0 0 0 and more\n"
      "0.3 0.25 0.18 0.1 0.05 0.02 0 0 0 0 0 0 0\n"
      // a word that is not a number: the grid set is asked again
      "0.2 0.15 x\n0.2 0.15 0.08 0.03 0.01 0 0 0 0 0 0 0 0\n"
      "100\n25\n40\n60\n"
      "0\n10\n1\n\n"  // cathode lead from its dimensions: 5.48 nH
      "5\n");
  PromptLog log(t);
  t.s.st.freq.omega = 6.283185307 * 30e6;
  computeTubeStage(t.s);

  EXPECT_EQ(
      log.prompts,
      (Rows{"Plate DC Voltage (V) =", "Plate Peak RF Voltage (V) =", "Screen DC Voltage (V) =",
            "Grid DC Voltage (V) =", "Grid Peak RF Voltage (V) =", "Current Computation (y/N) =",
            "Plate Current - A B C D E F G-F1 E1 D1 C1 B1 A1 =",
            "Screen Current - A B C D E F G-F1 E1 D1 C1 B1 A1 =",
            "Grid Current - A B C D E F G-F1 E1 D1 C1 B1 A1 =",
            "Grid Current - A B C D E F G-F1 E1 D1 C1 B1 A1 =", "Idle Plate DC Current (mA) =",
            "Tube Transconductance (mS) =", "Grid to Cathode Capacitance (pF) =",
            "Grid to Screen Capacitance (pF) =",
            "Cathode Lead Inductance (nH) (0 if calc.needed) =", "Terminal Lead Lenght (mm) =",
            "Terminal Lead Diam. (mm) =", "Screen Lead Inductance (nH) (0 if calc.needed) ="}));
  EXPECT_EQ(panelRows(t, Panel::RightTop, 5),
            (Rows{" Plate DC Voltage = 2500.0 V", " Plate Peak RF Voltage = 2200.0 V",
                  " Plate Max. DC Current = 650.0 mA", " Plate Idle DC Current = 100.0 mA",
                  " Plate Fund.Peak Current = 1050.1 mA"}));
  EXPECT_EQ(panelRows(t, Panel::HeadPanel, 3),
            (Rows{" Plate DC Input Power = 1625.0 W", " Plate Disipat. Power = 469.9 W",
                  " Plate Efficiency =  71.1 %"}));
  EXPECT_EQ(t.panelRow(Panel::TitleLine, 1), " Plate RF Output Power = 1155.1 W");
  EXPECT_EQ(t.panelRow(Panel::ImpedanceLine, 1), " Plate Out.Load Resist.= 2095.1 Ohm");
  EXPECT_EQ(panelRows(t, Panel::RightMiddle, 7),
            (Rows{" Grid DC Voltage =  80.0 V", " Grid Peak RF Voltage = 120.0 V",
                  " Grid Max. DC Current =  30.8 mA", " Grid Fund.Peak Current =  56.7 mA",
                  " Grid Disipat. Power =   1.2 W", " Grid Drive RF Power =   6.7 W",
                  " Grid Input Load Resist.= 1071.3 Ohm"}));
  EXPECT_EQ(panelRows(t, Panel::RightBottom, 7),
            (Rows{" Screen DC Voltage = 350.0 V", " Screen Max. DC Current =  62.5 mA",
                  " Screen Fund.Peak Current = 107.9 mA", " Screen to Grid Capacit. =  60.0 pF",
                  " Screen Lead Inductance =   5.0 nH", " Screeen Disipat. Power =  21.9 W", ""}));
  EXPECT_EQ(t.s.screen.at(43, 17).bg, 3);
  EXPECT_EQ(t.s.screen.at(43, 17).fg, 6);
  EXPECT_EQ(panelRows(t, Panel::Panel14, 4),
            (Rows{" Cathode to Grid Capac. =  40.0 pF", " Cathode Lead Inductance =   5.5 nH",
                  " Cathode Drive RF Power =  90.6 W", " Cathode Input Load Resist.=  96.9 Ohm"}));
  EXPECT_EQ(t.panelRow(Panel::Panel12, 1), " Tube Transconductance =  25.0 mS");
}

TEST(TubeStageDialogue, TetrodeWithTypedCurrentsAsksTheScreenCurrent) {
  ScriptedSession t("2500\n2200\n350\n80\n120\nn600\n30\n100\n25\n40\n40\n60\n8\n5\n");
  PromptLog log(t);
  t.s.st.freq.omega = 6.283185307 * 30e6;
  computeTubeStage(t.s);
  ASSERT_GE(log.prompts.size(), 11u);
  EXPECT_EQ(log.prompts[9], "Tube Transconductance (mS) =");
  EXPECT_EQ(log.prompts[10], "Max. Screen DC Current (mA) =");
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 2), " Screen Max. DC Current =  40.0 mA");
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 3), " Screen Fund.Peak Current =  62.8 mA");
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 7), " Grid Input Load Resist.= 1060.0 Ohm");
}

// Values the stage divides by are refused at their prompts and asked again.
TEST(TubeStageDialogue, ZerosThatWouldBeDividedByAreAskedAgain) {
  ScriptedSession t("0\n2000\n1800\n0\n100\n200\nn0\n500\n50\n100\n0\n10\n0\n20\n10\n");
  PromptLog log(t);
  t.s.st.freq.omega = 6.283185307 * 14e6;
  computeTubeStage(t.s);
  const auto count = [&](const std::string& p) {
    return std::count(log.prompts.begin(), log.prompts.end(), p);
  };
  EXPECT_EQ(count("Plate DC Voltage (V) ="), 2);
  EXPECT_EQ(count("Max. Plate DC Current (mA) ="), 2);
  EXPECT_EQ(count("Tube Transconductance (mS) ="), 2);
  EXPECT_EQ(count("Grid to Cathode Capacitance (pF) ="), 2);
  EXPECT_EQ(t.panelRow(Panel::ImpedanceLine, 1), " Plate Out.Load Resist.= 2291.8 Ohm");
}

TEST(TubeStageDialogue, WithoutGridCurrentOnlyTheLeadsLoadTheInput) {
  ScriptedSession t("2000\n1800\n0\n100\n200\nn500\n0\n100\n10\n20\n10\n");
  t.s.st.freq.omega = 6.283185307 * 14e6;
  computeTubeStage(t.s);
  // Rk = 1 / (w^2 gm Lk Cgk) = 64618.1 ohm alone.
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 7), " Grid Input Load Resist.= 64618.1 Ohm");
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 6), " Grid Drive RF Power =   0.3 W");
}

// A figure no finite number can stand for (here the input conductance
// underflows at an absurdly low frequency) is shown as --- and named.
TEST(TubeStageDialogue, AnUndefinedFigureIsFlaggedNotShownAsNumber) {
  ScriptedSession t("2000\n1800\n0\n100\n200\nn500\n0\n100\n1e-300\n1e-300\n1e-300\n");
  t.s.st.freq.omega = 1e-100;
  computeTubeStage(t.s);
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 7), " Grid Input Load Resist.=   --- Ohm");
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "Cannot compute: Grid Input Load Resist.");
}

TEST(AnalyseCurrents, PanelShowsDcCurrentsAndScreenOnlyWithAScreenGrid) {
  const std::string pulse = "1 0.966 0.866 0.707 0.5 0.259 0 0 0 0 0 0 0\n";
  {
    ScriptedSession t(pulse + pulse);
    const TubeCurrents I = analyseCurrents(t.s, 0);
    EXPECT_NEAR(I.Ib, 0.3165, 1e-12);
    EXPECT_NEAR(I.Ip1, 0.4995, 1e-4);
    EXPECT_EQ(I.Is, 0);
    EXPECT_EQ(I.Is1, 0);
    // 0.3165 in decimals, a little below it in binary.
    EXPECT_EQ(panelRows(t, Panel::Panel14, 3), (Rows{"Max. Plate DC Current (A) =  0.316",
                                                     "Max. Grid DC Current (A) =  0.316", ""}));
    EXPECT_EQ(t.s.screen.at(1, 14).fg, 12);
  }
  {
    ScriptedSession t(pulse + "1 1 1 1 1 1 1 1 1 1 1 1 1\n" + "0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    const TubeCurrents I = analyseCurrents(t.s, 300);
    EXPECT_EQ(I.Is, 1);
    EXPECT_EQ(I.Is1, 0);
    EXPECT_EQ(panelRows(t, Panel::Panel14, 3),
              (Rows{"Max. Plate DC Current (A) =  0.316", "Max. Grid DC Current (A) =  0.000",
                    "Max. Screen DC Current (A) =  1.000"}));
  }
}

TEST(AnalyseCurrents, EntrySpansLinesAndRefusesWhatItCannotUse) {
  // A pulse at the crest only: DC 0.5 A, fundamental 1 A.
  const std::string pulse = "12 0 0 0 0 0 0 0 0 0 0 0 0\n";
  struct Case {
    const char* what;
    std::string plate;  // keys typed at the plate prompt
    long platePrompts;
  };
  const Case cases[] = {
      {"one number a line", "12\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n", 1},
      {"empty lines and extra blanks", "\n  12   0 0\n\n0 0 0 0 0 0 0 0 0 0\n", 1},
      {"text after the 13th number is ignored", "12 0 0 0 0 0 0 0 0 0 0 0 0 x 1,5\n", 1},
      {"a malformed number is refused", "12 0 1,5\n" + pulse, 2},
      {"a word is refused on a continuation line", "12 0 0\n0 0 zero\n" + pulse, 2},
      {"a current beyond 1e9 A is refused", "1e10 0 0 0 0 0 0 0 0 0 0 0 0\n" + pulse, 2},
      {"a plate set without DC current is refused", "1 0 0 0 0 0 0 0 0 0 0 0 -1\n" + pulse, 2},
      {"a plate set without fundamental is refused", "1 1 1 1 1 1 1 1 1 1 1 1 1\n" + pulse, 2},
  };
  for (const Case& c : cases) {
    ScriptedSession t(c.plate + "0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    PromptLog log(t);
    const TubeCurrents I = analyseCurrents(t.s, 0);
    EXPECT_EQ(std::count(log.prompts.begin(), log.prompts.end(),
                         "Plate Current - A B C D E F G-F1 E1 D1 C1 B1 A1 ="),
              c.platePrompts)
        << c.what;
    EXPECT_EQ(I.Ib, 0.5) << c.what;
    EXPECT_EQ(I.Ip1, 1) << c.what;
    EXPECT_EQ(t.keys.remaining(), 0u) << c.what;
  }
}

TEST(LeadInductance, ShowsTheInductanceUntilReturn) {
  ScriptedSession t("0\n10\n0\n1\n");
  PromptLog log(t);
  EXPECT_THROW(leadInductance(t.s), InputExhausted);
  EXPECT_EQ(log.prompts, (Rows{"Terminal Lead Lenght (mm) =", "Terminal Lead Lenght (mm) =",
                               "Terminal Lead Diam. (mm) =", "Terminal Lead Diam. (mm) ="}));
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " Terminal Lead Inductance (nH) =      5.48");
  ScriptedSession u("20\n0.5\n\n");
  EXPECT_NEAR(leadInductance(u.s), 16.35, 0.005);
  EXPECT_EQ(u.keys.remaining(), 0u);
}

}  // namespace
}  // namespace zv
