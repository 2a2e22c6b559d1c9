// The resonator computations checked against physics they must obey:
// coil turns against the exact inductance of a solenoid, the helix against
// a shielded solenoid, the coaxial ratio against its impedance, the strip
// W/H back through the microstrip analysis formulas, the line lengths
// against the input reactance of a shorted line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "control/data_tables.h"
#include "resonators/air_coil.h"
#include "resonators/coax_strip.h"
#include "resonators/figures.h"
#include "resonators/helical_resonator.h"
#include "resonators/line_resonators.h"

namespace zv {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMu0 = 4e-7 * kPi;

// Nagaoka's coefficient of a single-layer solenoid of diameter D and length
// len: the exact inductance is mu0 pi a^2 N^2 / len times this.
double nagaoka(double D, double len) {
  const double h = std::hypot(D, len);
  const double k = D / h, kp = len / h;
  const double K = std::comp_ellint_1(k), E = std::comp_ellint_2(k);
  return 4 / (3 * kPi * kp) * ((kp * kp / (k * k)) * (K - E) + E - k);
}

TEST(AirCoilPhysics, TurnsGiveTheInductanceOfTheSolenoid) {
  // Wheeler's formula is good to about 1 % for coils up to three times as
  // wide as long; its short-coil correction keeps flat coils within 2 %.
  struct Case {
    double D, len, tolerance;
  };
  const Case cases[] = {{2, 20, 0.01},  {5, 10, 0.01},   {10, 10, 0.01},
                        {20, 10, 0.01}, {30, 10, 0.015}, {31, 10, 0.01},
                        {40, 10, 0.01}, {80, 10, 0.02},  {200, 10, 0.02}};
  for (const Case& c : cases) {
    const double L = 150e-9;
    const AirCoilWinding w = windAirCoil(L, c.D, c.len, 200, 50);
    ASSERT_TRUE(w.defined()) << c.D << "/" << c.len;
    const double a = c.D / 2 * 1e-3, len = c.len * 1e-3;
    const double exact = kMu0 * kPi * a * a * w.n * w.n / len * nagaoka(c.D, c.len);
    EXPECT_NEAR(exact / L, 1.0, c.tolerance) << "D/len = " << c.D / c.len;
    EXPECT_DOUBLE_EQ(w.pitch, c.len / w.n);
    EXPECT_DOUBLE_EQ(w.tapTurns, 0.5 * w.n);  // sqrt(50/200)
  }
}

TEST(AirCoilPhysics, ShortCoilCorrectionStartsAboveThreeDiametersPerLength) {
  // At D/len = 3 exactly the long-coil form applies: the turns follow
  // n^2 = L[uH] (9r + 10l) / r^2 with r and l in inches.
  const double L = 100e-9;
  const double r = 30 / 50.8, l = 10 / 25.4;
  EXPECT_DOUBLE_EQ(windAirCoil(L, 30, 10, 1, 1).n, std::sqrt(0.1 * (9 * r + 10 * l) / (r * r)));
  const double r2 = 30.3 / 50.8;
  EXPECT_DOUBLE_EQ(windAirCoil(L, 30.3, 10, 1, 1).n,
                   std::sqrt(0.1 * ((9 - r2 / (5 * l)) * r2 + 10 * l) / (r2 * r2)));
}

TEST(AirCoilPhysics, FlatCoilHasNoTurns) {
  // The correction r^2/(5l) outgrows 9r + 10l beyond D/len of about 92.2.
  EXPECT_TRUE(windAirCoil(100e-9, 92, 1, 1, 1).defined());
  const AirCoilWinding flat = windAirCoil(100e-9, 93, 1, 1, 1);
  EXPECT_TRUE(flat.tooFlat);
  EXPECT_FALSE(flat.defined());
}

TEST(HelixPhysics, TurnsGiveTheInductanceOfAShieldedSolenoid) {
  // A long solenoid of diameter d in a shield of diameter Ds keeps the
  // fraction 1 - (d/Ds)^2 of its free inductance; the helix formula rounds
  // mu0 pi / 4 to 1e-6, 1.3 % high.
  for (double Ds : {10.0, 25.0, 60.0}) {
    const double L = 220e-9;
    const Helix h = designHelix(L, Ds, 2 * Ds, 300, 50, 144e6);
    ASSERT_TRUE(h.defined());
    const double d = h.d * 1e-3, b = h.b * 1e-3;
    const double shielded = kMu0 * kPi * d * d / 4 * h.N * h.N / b * (1 - 0.55 * 0.55);
    EXPECT_NEAR(shielded / L, 1 / 1.0132, 0.001);
    EXPECT_DOUBLE_EQ(h.Qsquare, 1.2 * h.Qround);
    EXPECT_DOUBLE_EQ(h.Qround, 1.97 * Ds * 12);  // sqrt(144)
  }
  EXPECT_FALSE(shieldLongEnough(10, 11));  // exactly 1.1 Ds is too short
  EXPECT_TRUE(shieldLongEnough(10, 11.0001));
}

TEST(LinePhysics, CoaxialRatioGivesTheLineImpedance) {
  for (double Er : {1.0, 2.2, 4.5, 100.0})
    for (double Zc : {10.0, 50.0, 75.0, 200.0}) {
      if (Zc * std::sqrt(Er) >= 592) continue;
      const LineCharacter c = characteriseLine(Zc, Er);
      ASSERT_TRUE(c.defined);
      EXPECT_NEAR(60 / std::sqrt(Er) * std::log(c.coaxDd), Zc, 1e-9 * Zc);
      EXPECT_DOUBLE_EQ(c.coaxFactor, 151 * std::log(c.coaxDd) / (1 + c.coaxDd));
    }
}

// Microstrip analysis (zero thickness): the impedance of a strip of ratio
// W/H with effective dielectric constant Eeff.
double stripImpedance(double wh, double Eeff) {
  if (wh <= 1) return 60 / std::sqrt(Eeff) * std::log(8 / wh + wh / 4);
  return 120 * kPi / (std::sqrt(Eeff) * (wh + 1.393 + 0.667 * std::log(wh + 1.444)));
}

TEST(LinePhysics, StripRatioGivesTheLineImpedanceBack) {
  for (double Er : {1.0, 2.2, 4.5, 10.0, 100.0})
    for (double Zc : {5.0, 20.0, 50.0, 75.0, 100.0, 150.0, 300.0, 500.0}) {
      if (Zc * std::sqrt(Er) >= 592) continue;
      const LineCharacter c = characteriseLine(Zc, Er);
      ASSERT_TRUE(c.defined);
      EXPECT_NEAR(stripImpedance(c.WH, c.Eeff) / Zc, 1.0, 0.01) << "Zc " << Zc << " Er " << Er;
      EXPECT_DOUBLE_EQ(c.velocityFactor, 1 / std::sqrt(c.Eeff));
      EXPECT_GT(c.Eeff, 1 - 1e-12);
      EXPECT_LE(c.Eeff, Er);
    }
}

TEST(LinePhysics, AirLineHasVelocityFactorOne) {
  const LineCharacter c = characteriseLine(90, 1);
  EXPECT_DOUBLE_EQ(c.A, 1.5);
  EXPECT_DOUBLE_EQ(c.Eeff, 1);
  EXPECT_DOUBLE_EQ(c.velocityFactor, 1);
}

TEST(LinePhysics, StripSynthesisEndsWhereBReachesOne) {
  // Every line below Zc sqrt(Er) = 592.19 ohm has a strip; at and above it
  // ln(B - 1) has no value.
  for (double Er : {1.0, 1.5, 3.0, 9.8, 40.0, 100.0}) {
    const double limit = 592.190215 / std::sqrt(Er);
    for (double Zc : {1e-6, 0.01, 0.5, 3.0, 30.0, 0.5 * limit, 0.9 * limit, 0.999 * limit,
                      limit * (1 - 1e-9)}) {
      const LineCharacter c = characteriseLine(Zc, Er);
      EXPECT_TRUE(c.defined) << Zc << " " << Er;
      EXPECT_GT(c.WH, 0);
    }
    EXPECT_FALSE(characteriseLine(limit * (1 + 1e-9), Er).defined);
    EXPECT_FALSE(characteriseLine(10000, Er).defined);
  }
}

TEST(LineTables, IndexRoundsClampsAndFlags) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double r;
    int q;
    bool qSmall;
    int h;
    bool hBig, hSmall;
  };
  const Case cases[] = {
      // r      tableQ      tableH
      {0.0, 1, false, 3, false, false},  // round(0) - k: below the first entry, no message
      {0.04, 1, false, 3, false, false},
      {0.1, 0, true, 2, false, false},
      {0.2, 1, false, 1, false, false},
      {0.26, 2, false, 0, false, true},  // 0.25 <= r < 0.35: first tableH entry
      {0.5, 4, false, 2, false, false},
      {1.46, 14, false, 12, false, false},  // tableQ clamps silently from 1.45 up
      {2.9, 14, false, 26, false, false},
      {3.04, 14, false, 27, false, false},
      {3.06, 14, false, 28, true, false},
      {50.0, 14, false, 28, true, false},
      {1e10, 14, false, 28, true, false},  // would wrap a 16-bit index
      {inf, 14, false, 28, true, false},   // X = 0
      {nan, 14, false, 28, true, false},
      {-0.5, 6, false, 8, false, false},  // |round(10 r) - k|
  };
  for (const Case& c : cases) {
    const TableIndex q = tableIndexQ(c.r), h = tableIndexH(c.r);
    EXPECT_EQ(q.index, c.q) << c.r;
    EXPECT_EQ(q.tooSmall, c.qSmall) << c.r;
    EXPECT_FALSE(q.tooBig);
    EXPECT_EQ(h.index, c.h) << c.r;
    EXPECT_EQ(h.tooBig, c.hBig) << c.r;
    EXPECT_EQ(h.tooSmall, c.hSmall) << c.r;
  }
}

TEST(LinePhysics, SectionsPresentTheReactancesTheyReplace) {
  // A line shorted at its far end presents j Zc tan(2 pi len / lambda).
  const double lambda = 299776000 / 100e6, Zc = 60, f = 100e6, vf = 0.8;
  const auto tq = modelTableQ();
  const auto th = modelTableH();
  auto reactance = [&](double physicalMm) {
    return Zc * std::tan(2 * kPi * physicalMm / vf / 1000 / lambda);
  };

  const LineCE ce = lineCE(tq, 1 / 40.0, Zc, 90, lambda, 12, 300, 50, vf, f);
  EXPECT_NEAR(reactance(ce.lengthMm), 40, 1e-6);
  const LineAB ab = lineAB(th, -500, 30, 45, 120, Zc, 12, vf, lambda, f);
  EXPECT_NEAR(reactance(ab.lm1Mm), 30, 1e-6);
  EXPECT_NEAR(reactance(ab.lm2Mm), 45, 1e-6);
  EXPECT_NEAR(ab.lengthMm, ab.lm1Mm + ab.lm2Mm, 1e-9);
  const LineW w = lineW(th, -500, 30, 70, Zc, 12, vf, lambda, f);
  EXPECT_NEAR(reactance(w.l1Mm), 30, 1e-6);
  EXPECT_NEAR(reactance(w.l2Mm), 70, 1e-6);
  const LineD d = lineD(th, -500, 55, Zc, 12, 80, 150, vf, lambda, f);
  EXPECT_NEAR(reactance(d.lengthMm), 55, 1e-6);

  // The bandwidth: the lumped one, f / Q, narrowed by the table's factor.
  EXPECT_DOUBLE_EQ(ab.bw.r, 0.5);
  EXPECT_EQ(ab.bw.idx.index, 2);
  EXPECT_DOUBLE_EQ(ab.bw.F, th[2]);
  EXPECT_NEAR(ab.bw.bandwidthMHz * th[2], 100 / 12.0, 1e-9);
  EXPECT_NEAR(ab.bw.percent, 100 / th[2], 1e-12);
  EXPECT_NEAR(d.zcXp, (1 / 500.0 + 1 / 80.0) * Zc, 1e-12);
  EXPECT_DOUBLE_EQ(d.bw.r, 0.4);
}

TEST(LinePhysics, ShortLineAndHighWorkingQWarn) {
  const double lambda = 2.99776, f = 100e6;
  const auto th = modelTableH();
  // 0.08 wavelengths: atan(X/Zc) = 0.16 pi.
  const double edge = 50 * std::tan(2 * kPi * 0.08);
  EXPECT_TRUE(lineD(th, -1e12, edge * 0.99, 50, 10, 1, 100, 1, lambda, f).tooShort);
  EXPECT_FALSE(lineD(th, -1e12, edge * 1.01, 50, 10, 1, 100, 1, lambda, f).tooShort);
  EXPECT_TRUE(lineD(th, -1e12, edge * 1.01, 50, 50.5, 1, 100, 1, lambda, f).tooShort);
  EXPECT_TRUE(lineAB(th, -1e12, 500, 500, 100, 50, 51, 1, lambda, f).tooShort);
  // One line of networks C and E: shorter than 0.05 wavelengths.
  const auto tq = modelTableQ();
  const double edgeCE = 50 * std::tan(2 * kPi * 0.05);
  EXPECT_TRUE(lineCE(tq, 1 / (edgeCE * 0.99), 50, 100, lambda, 10, 300, 50, 1, f).tooShort);
  EXPECT_FALSE(lineCE(tq, 1 / (edgeCE * 1.01), 50, 100, lambda, 10, 300, 50, 1, f).tooShort);
}

TEST(LinePhysics, TapNeedsLoadBelowDevice) {
  const auto tq = modelTableQ();
  const LineCE ok = lineCE(tq, 1 / 40.0, 50, 100, 2.99776, 10, 200, 50, 1, 100e6);
  ASSERT_TRUE(ok.tapDefined);
  // t = sin(2 pi l) arcsin(sqrt(Rl/Rp)) lambda / (2 pi)
  EXPECT_NEAR(ok.tapMm, std::sin(2 * kPi * ok.ell) * std::asin(0.5) * 2997.76 / (2 * kPi), 1e-5);
  EXPECT_FALSE(lineCE(tq, 1 / 40.0, 50, 100, 2.99776, 10, 50, 50, 1, 100e6).tapDefined);
  EXPECT_FALSE(lineCE(tq, 1 / 40.0, 50, 100, 2.99776, 10, 0, 50, 1, 100e6).tapDefined);
}

TEST(CircuitFigures, EfficiencyAndLoss) {
  // Qcirc 20 against working Q 10: half the power reaches the load, 6.02 dB.
  const CircuitFigures half = circuitFigures(40, 40, 10);
  EXPECT_DOUBLE_EQ(half.Qcirc, 20);
  EXPECT_DOUBLE_EQ(half.efficiency, 50);
  EXPECT_NEAR(half.lossDb, 20 * std::log10(2.0), 1e-12);
  // Below the working Q the efficiency turns negative; the loss is the same
  // |1 - Q/Qc| law.
  const CircuitFigures below = circuitFigures(10, 10, 10);
  EXPECT_DOUBLE_EQ(below.efficiency, -100);
  EXPECT_NEAR(below.lossDb, 0, 1e-12);
  EXPECT_TRUE(below.lossDefined);
  EXPECT_FALSE(circuitFigures(20, 20, 10).lossDefined);
  // Far from overflow even when the kept fraction is tiny.
  EXPECT_TRUE(std::isfinite(circuitFigures(20, 20, 10 * (1 - 1e-15)).lossDb));
}

TEST(StripAndCoax, SquareShapeAndThicknessForms) {
  // Square coaxial outer conductor: Q exactly as 0.12 against 0.1.
  EXPECT_DOUBLE_EQ(coaxLineQ(kRoundCoax, 20, 38.12, 100e6), 0.1 * 20 * 38.12 * 10);
  EXPECT_DOUBLE_EQ(coaxLineQ(kSquareCoax, 20, 38.12, 100e6), 0.12 * 20 * 38.12 * 10);
  // A thick strip is wider electrically; W/H of exactly 1/(2 pi) still
  // takes the narrow-strip form, which uses the width and not the height.
  EXPECT_NEAR(
      thickStripWH(0.1591549431, 1, 0.1591549431, 0.0356),
      0.0356 / 3.141592654 * (std::log(12.56637061 * 0.1591549431 / 0.0356) + 1) + 0.1591549431,
      1e-12);
}

}  // namespace
}  // namespace zv
