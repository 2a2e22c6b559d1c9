// The side calculators as a user meets them: prompts, refused entries, the
// result panels and the repeat questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculators/heatsink.h"
#include "calculators/resonant_choke.h"
#include "calculators/wilkinson_hybrid.h"
#include "test_support.h"
#include "tube/prompt_log.h"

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

TEST(ResonantChokeDialogue, DesignsAndRepeatsWithNewDimensions) {
  // A zero diameter is asked again; the first winding is long (r = 20, k = 2).
  ScriptedSession t("0\n10\n200\ny10\n10\nn");
  PromptLog log(t);
  t.s.st.freq.hz = 14e6;
  resonantChokeCalc(t.s);
  EXPECT_EQ(log.prompts,
            (Rows{" Choke Inner Diam. (mm) =", " Choke Inner Diam. (mm) =", " Choke Lenght (mm) =",
                  " Change Choke Dim. (y/N) =", " Choke Inner Diam. (mm) =", " Choke Lenght (mm) =",
                  " Change Choke Dim. (y/N) ="}));
  // The second design, r = 1: its shorter figures leave nothing of the first.
  EXPECT_EQ(panelRows(t, Panel::Panel19, 3),
            (Rows{"Wire Lenght = 6302.5 mm", "Wire Diam. =  0.05 mm", "Turns Number = 200.1"}));
  EXPECT_EQ(panelRows(t, Panel::Panel22, 2),
            (Rows{"Choke Diam. =  10.0 mm", "Choke Lenght =  10.0 mm"}));
  EXPECT_EQ(t.s.screen.at(1, 19).fg, 3);
  EXPECT_EQ(t.s.screen.at(1, 22).fg, 6);
  EXPECT_EQ(t.s.st.freq.hz, 14e6);
}

TEST(ResonantChokeDialogue, FirstDesignOfTheRepeat) {
  ScriptedSession t("10\n200\nY");
  t.s.st.freq.hz = 14e6;
  resonantChokeCalc(t.s);  // upper-case Y does not repeat
  EXPECT_EQ(panelRows(t, Panel::Panel19, 3),
            (Rows{"Wire Lenght = 10714.3 mm", "Wire Diam. =  0.60 mm", "Turns Number = 331.1"}));
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(WilkinsonDialogue, EachImpedanceGivenAsZeroIsComputed) {
  const double f = 145e6;
  struct Case {
    const char* what;
    std::string keys;
    Rows prompts;
    Rows rows;
  };
  const std::string kSum = "W.Sum Port Imped.(0 If Calc.Needed) (Ohm) =";
  const std::string kSide0 = "W.Side Port Imped.(0 If Calc.Needed) (Ohm) =";
  const std::string kSide = "Wilk.Side Port Impedance (Ohm) =";
  const std::string kLine = "Wilk.Line Charact.Imped. (Ohm) =";
  const std::string kVf = "W.Line Vel.F.(PE=.66;PEfoam=.80;PTFE=.69)=";
  const std::string kMore = "More Wilkinson Hybrid Calc. (y/N) =";
  const Case cases[] = {
      {"line from both ports",
       "50\n50\n0.66\nn",
       {kSum, kSide0, kVf, kMore},
       {" Zsum=50.0 Zline=70.7 Zside=50.0 Ohm", " W.Line =341.1 mm  Bal.Res.=100.0 Ohm",
        " Lwilk = 77.6 nH  Cwilk = 15.5 pF"}},
      // Zeros that would be divided by are asked again.
      {"sum port",
       "0\n0\n50\n0\n70.7\n0.66\nn",
       {kSum, kSide, kSide, kLine, kLine, kVf, kMore},
       {" Zsum=50.0 Zline=70.7 Zside=50.0 Ohm", " W.Line =341.1 mm  Bal.Res.=100.0 Ohm",
        " Lwilk = 77.6 nH  Cwilk = 15.5 pF"}},
      {"side port, velocity factor 0",
       "50\n0\n0\n70.7\n0\nn",
       {kSum, kSide0, kLine, kLine, kVf, kMore},
       {" Zsum=50.0 Zline=70.7 Zside=50.0 Ohm", " W.Line = 0.0 mm  Bal.Res.=100.0 Ohm",
        " Lwilk = 77.6 nH  Cwilk = 15.5 pF"}},
  };
  for (const Case& c : cases) {
    ScriptedSession t(c.keys);
    PromptLog log(t);
    wilkinsonHybridCalc(t.s, 6.283185307 * f, 299776000 / f);
    EXPECT_EQ(log.prompts, c.prompts) << c.what;
    EXPECT_EQ(panelRows(t, Panel::Panel19, 3), c.rows) << c.what;
    EXPECT_EQ(t.keys.remaining(), 0u) << c.what;
  }
}

TEST(WilkinsonDialogue, RepeatsOnYAndStartsAfresh) {
  ScriptedSession t("50\n50\n0.66\ny25\n50\n0.8\nq");
  PromptLog log(t);
  wilkinsonHybridCalc(t.s, 6.283185307 * 145e6, 299776000 / 145e6);
  EXPECT_EQ(log.prompts.size(), 8u);
  EXPECT_EQ(panelRows(t, Panel::Panel19, 3),
            (Rows{" Zsum=25.0 Zline=50.0 Zside=50.0 Ohm", " W.Line =413.5 mm  Bal.Res.=100.0 Ohm",
                  " Lwilk = 54.9 nH  Cwilk = 22.0 pF"}));
}

TEST(HeatsinkDialogue, ResistanceOrTemperature) {
  const std::string degC =
      "\xC2\xB0"
      "C";
  struct Case {
    const char* what;
    std::string keys;
    Rows rows;
    std::string message;
  };
  const Case cases[] = {
      {"largest heatsink resistance",
       "50\n150\n10\n1.5\n0.5\n0\nn",
       {" Max.Hsink Th.Res.Rthh= 8.000 K/W", " Case Temperature Tc= 135.0 " + degC},
       ""},
      {"given heatsink",
       "50\n150\n10\n1.5\n0.5\n4\nn",
       {" Case Temperature Tc= 95.0 " + degC, " Junction Temperature Tj= 110.0 " + degC},
       ""},
      {"no heatsink is good enough",
       "50\n150\n100\n1.5\n0.5\n0\nn",
       {" Max.Hsink Th.Res.Rthh= -1.000 K/W", " Case Temperature Tc=  0.0 " + degC},
       ""},
      {"nothing to dissipate",
       "50\n150\n0\n1.5\n0.5\n0\nn",
       {" Max.Hsink Th.Res.Rthh=   --- K/W", " Case Temperature Tc= 50.0 " + degC},
       "Cannot compute: Max.Hsink Th.Res.Rthh"},
      {"a repeat clears the previous pass's message",
       "50\n150\n0\n1.5\n0.5\n0\ny50\n150\n10\n1.5\n0.5\n4\nn",
       {" Case Temperature Tc= 95.0 " + degC, " Junction Temperature Tj= 110.0 " + degC},
       ""},
  };
  for (const Case& c : cases) {
    ScriptedSession t(c.keys);
    PromptLog log(t);
    heatsinkCalc(t.s);
    EXPECT_EQ(panelRows(t, Panel::Panel22, 2), c.rows) << c.what;
    EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), c.message) << c.what;
    EXPECT_EQ(t.keys.remaining(), 0u) << c.what;
    ASSERT_GE(log.prompts.size(), 7u);
    EXPECT_EQ(
        Rows(log.prompts.begin(), log.prompts.begin() + 7),
        (Rows{"Max. Ambient Temeprature (" + degC + ") =",
              "Max.Junct.Temp. (Ge=100, Si=200 " + degC + ") =", "Total Disipation Power (W) =",
              "Semic.Int.Therm.Res.Rth(junct-case) (K/W) =",
              "Contact Surface Therm.Res.Rth(case-hsink) (K/W)=",
              "Hsink Therm.Res.Rthh (0 if calc.needed) (K/W) =", "More Heatsink Calc. (y/N) ="}))
        << c.what;
  }
}

}  // namespace
}  // namespace zv
