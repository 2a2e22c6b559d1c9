// S-parameter entry through the prompt line.
#include "entry/s_parameters.h"

#include <gtest/gtest.h>

#include "../test_support.h"

namespace zv {
namespace {

using test::ScriptedSession;

constexpr double kD = 57.29577951;

TEST(SParameterEntry, LinearEntryStoresBothCopies) {
  // 100.5 is refused for |S21| and -180.5 for a phase; -180 and 180 pass.
  ScriptedSession t("n0.5\n-180.5\n-180\n0.05\n180\n100.5\n100\n80\n0.4\n-40\n");
  enterSParameters(t.s);
  const DesignState& st = t.s.st;
  EXPECT_EQ(st.sWorking.s11.mag, 0.5);
  EXPECT_EQ(st.sWorking.s11.ang, -180 / kD);
  EXPECT_EQ(st.sWorking.s12.ang, 180 / kD);
  EXPECT_EQ(st.sWorking.s21.mag, 100);
  EXPECT_EQ(st.sWorking.s22.mag, 0.4);
  EXPECT_EQ(st.sWorking.s22.ang, -40 / kD);
  EXPECT_EQ(st.sEntered.s11.mag, st.sWorking.s11.mag);
  EXPECT_EQ(st.sEntered.s12.ang, st.sWorking.s12.ang);
  EXPECT_EQ(st.sEntered.s21.mag, st.sWorking.s21.mag);
  EXPECT_EQ(st.sEntered.s22.ang, st.sWorking.s22.ang);
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(SParameterEntry, PromptsAsTheUserSeesThem) {
  ScriptedSession t("n0.5\n");
  try {
    enterSParameters(t.s);
  } catch (const InputExhausted&) {
  }
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), "   S11 (phase °) =");
}

TEST(SParameterEntry, DecibelEntry) {
  // Upper-case Y is linear; 'y' is dB: -20 dB is 0.1, 20 dB is 10, 0 dB is 1.
  {
    ScriptedSession t("Y0.5\n0\n0.05\n0\n5\n0\n0.4\n0\n");
    enterSParameters(t.s);
    EXPECT_EQ(t.s.st.sWorking.s21.mag, 5);
  }
  {
    // A reflection above 0 dB is refused, as is |S21| above 40 dB.
    ScriptedSession t("y0.5\n-20\n10\n-26\n30\n41\n20\n0\n0\n-8\n");
    enterSParameters(t.s);
    const DesignState& st = t.s.st;
    EXPECT_NEAR(st.sWorking.s11.mag, 0.1, 1e-15);
    EXPECT_NEAR(st.sWorking.s12.mag, 0.0501187, 1e-7);
    EXPECT_NEAR(st.sWorking.s21.mag, 10, 1e-13);
    EXPECT_NEAR(st.sWorking.s22.mag, 1, 0);
    EXPECT_EQ(st.sWorking.s12.ang, 30 / kD);
    EXPECT_EQ(st.sEntered.s22.mag, st.sWorking.s22.mag);
    EXPECT_EQ(t.keys.remaining(), 0u);
  }
}

TEST(SParameterEntry, ZeroTransmissionTakesTheSmallOffset) {
  ScriptedSession t("n0\n0\n0\n0\n0\n0\n0\n0\n");
  enterSParameters(t.s);
  EXPECT_EQ(t.s.st.sWorking.s11.mag, 0);
  EXPECT_EQ(t.s.st.sWorking.s12.mag, 1e-06);
  EXPECT_EQ(t.s.st.sWorking.s21.mag, 1e-06);
  EXPECT_EQ(t.s.st.sEntered.s21.mag, 1e-06);
}

}  // namespace
}  // namespace zv
