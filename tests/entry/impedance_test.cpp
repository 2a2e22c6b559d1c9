#include "entry/impedance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "entry/frequency_load.h"
#include "test_support.h"

namespace zv {
namespace {

using test::ScriptedSession;

TEST(Conversions, SeriesAndParallelAreTheSameImpedance) {
  const std::pair<double, double> cases[] = {{50, 0.000001}, {10, 30},     {30, -40},
                                             {1e-6, 1e6},    {1e6, -1e-3}, {75, 75}};
  for (auto [Rs, Xs] : cases) {
    double Rp, Xp, R2, X2;
    seriesToParallel(Rs, Xs, Rp, Xp);
    // 1/Z = 1/Rp + 1/(jXp)
    const std::complex<double> z(Rs, Xs), y = 1.0 / z;
    EXPECT_NEAR(1 / Rp, y.real(), 1e-12 * std::abs(y));
    EXPECT_NEAR(-1 / Xp, y.imag(), 1e-12 * std::abs(y));
    parallelToSeries(Rp, Xp, R2, X2);
    EXPECT_NEAR(R2, Rs, 1e-9 * std::abs(z));
    EXPECT_NEAR(X2, Xs, 1e-9 * std::abs(z));
  }
}

TEST(EnterSeriesForm, OffsetsKeepTypedZerosAway) {
  ScriptedSession t("50\n0\n");
  double Rs, Xs, Rp, Xp;
  enterSeriesForm(t.s, Rs, Xs);
  EXPECT_DOUBLE_EQ(Rs, 50.000001);
  EXPECT_DOUBLE_EQ(Xs, -0.000001);
  seriesToParallel(Rs, Xs, Rp, Xp);
  EXPECT_NEAR(Rp, 50.000001, 1e-9);
  EXPECT_NEAR(Xp, -2.5e9, 1e4);
}

TEST(EnterSeriesForm, AReactanceThatBecomesExactlyZeroIsAskedAgain) {
  ScriptedSession t("10\n0.000001\n5\n");
  double Rs, Xs;
  enterSeriesForm(t.s, Rs, Xs);
  EXPECT_DOUBLE_EQ(Xs, 5 - 1e-06);
}

TEST(EnterParallelForm, ReactanceAndCapacitanceForms) {
  {
    ScriptedSession t("100\nr100\n");
    double Rp, Xp, Rs, Xs;
    enterParallelForm(t.s, Rp, Xp);
    parallelToSeries(Rp, Xp, Rs, Xs);
    EXPECT_NEAR(Rs, 50, 1e-5);
    EXPECT_NEAR(Xs, 50, 1e-5);
  }
  {
    // 0 pF at 100 MHz is taken as 0.1 pF; -0.1 pF would be no capacitance
    // at all and is asked again.
    ScriptedSession t("100\nC-0.1\n0\n");
    t.s.st.freq.omega = 6.283185307 * 100e6;
    double Rp, Xp;
    enterParallelForm(t.s, Rp, Xp);
    EXPECT_NEAR(Xp, -1 / (0.1e-12 * 6.283185307e8), 1e-6);
    EXPECT_NEAR(Xp, -1.5915e4, 1);
  }
}

struct ReflectionCase {
  const char* keys;
  double Rs, Xs;
  const char* line;
};

TEST(EnterReflection, MagnitudeAndPhaseGiveTheImpedanceLine) {
  const ReflectionCase cases[] = {
      {"n0\n0\n", 50.0001, 0, " Z =     50.0 - j      0.0 ohm"},
      {"y-20\n0\n", 50 * 1.1 / 0.9, 0, " Z =     61.1 - j      0.0 ohm"},
      {"n0.5\n-90\n", 30, -40, " Z =     30.0 - j     40.0 ohm"},
      {"n0.5\n90\n", 30, 40, " Z =     30.0 + j     40.0 ohm"},
  };
  for (const auto& c : cases) {
    ScriptedSession t(c.keys);
    double Rs, Xs;
    enterReflection(t.s, Rs, Xs);
    EXPECT_NEAR(Rs, c.Rs, 1e-3) << c.keys;
    EXPECT_NEAR(Xs, c.Xs, 1e-3) << c.keys;
    EXPECT_EQ(t.panelRow(Panel::ImpedanceLine, 1), c.line) << c.keys;
    EXPECT_EQ(t.s.screen.at(1, 6).fg, 14);
  }
}

TEST(EnterReflection, AMagnitudeOfExactlyOneIsAskedAgain) {
  ScriptedSession t("n1\n-1\n0.2\n45\n");
  double Rs, Xs;
  enterReflection(t.s, Rs, Xs);
  const std::complex<double> g = std::polar(0.2, 45 * 3.141592654 / 180);
  const std::complex<double> z = 50.0 * (1.0 + g) / (1.0 - g);
  EXPECT_NEAR(Rs, z.real(), 1e-6);
  EXPECT_NEAR(Xs, z.imag(), 1e-6);
}

TEST(FrequencyAndLoad, SetsTheWorkingConditionsAndPadsTheName) {
  ScriptedSession t("145\nANT\nzs50\n25\nn");
  enterFrequencyAndLoad(t.s);
  const DesignState& st = t.s.st;
  EXPECT_EQ(st.freq.hz, 145e6);
  EXPECT_NEAR(st.freq.omega, 9.111e8, 1e5);
  EXPECT_NEAR(st.freq.wavelength, 2.067421, 1e-6);
  EXPECT_EQ(st.loadName, "ANT     ");
  EXPECT_DOUBLE_EQ(st.loadRs, 50.000001);
  EXPECT_DOUBLE_EQ(st.loadXs, 25 - 1e-06);
  double Rs, Xs;
  parallelToSeries(st.loadRp, st.loadXp, Rs, Xs);
  EXPECT_NEAR(Rs, st.loadRs, 1e-9);
  EXPECT_NEAR(Xs, st.loadXs, 1e-9);
}

TEST(FrequencyAndLoad, ZeroFrequencyIsRefusedAndChangeAsksTheFrequencyAgain) {
  ScriptedSession t(
      "0\n1e-300\n100000.1\n10\nLONGNAME12\nzp100\nr100\ny"
      "20\nL\nsn0.5\n-90\nn");
  enterFrequencyAndLoad(t.s);
  const DesignState& st = t.s.st;
  EXPECT_EQ(st.freq.hz, 20e6);
  EXPECT_EQ(st.loadName, "L       ");
  EXPECT_NEAR(st.loadRs, 30, 1e-6);
  EXPECT_NEAR(st.loadXs, -40, 1e-6);
}

}  // namespace
}  // namespace zv
