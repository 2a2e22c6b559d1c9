// The resonator computations checked against physics they must obey:
// coil turns against the exact inductance of a solenoid and of a stack of
// rings, the helix against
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

TEST(AirCoilPhysics, NagaokasCoefficientForShortAndLongCoilsAlike) {
  // Published four-figure values, and the elliptic-integral form above to
  // a few parts per million, from a thin coil to a flat one; no step where
  // the closed form changes branch (D = len).
  struct Case {
    double x, published;
  };
  const Case cases[] = {{0.1, 0.9588}, {0.2, 0.9201}, {0.5, 0.8181}, {1, 0.6884},
                        {2, 0.5255},   {4, 0.3654},   {5, 0.3198},   {10, 0.2033}};
  for (const Case& c : cases) EXPECT_NEAR(nagaokaCoefficient(c.x), c.published, 5e-5) << c.x;
  for (double x : {0.01, 0.1, 0.3, 0.7, 0.999, 1.0, 1.001, 1.5, 3.0, 7.0, 10.0, 100.0, 1000.0})
    EXPECT_NEAR(nagaokaCoefficient(x) / nagaoka(x, 1), 1.0, 4e-6) << x;
}

// The same winding computed as what it is: n coaxial round rings of wire
// at the pitch, each with the self-inductance of a ring carrying its
// current in the skin, mu0 a (ln(8a/rho) - 2), and Maxwell's mutual
// inductance between every pair. A helix is not quite a stack of rings,
// and the current sheet with Rosa's corrections is a series in pitch /
// radius, so the two agree to about (pitch / radius)^2 / 20.
double ringStack(int n, double meanDiameter, double pitch, double wire) {
  const double a = meanDiameter / 2;
  double L = n * kMu0 * a * (std::log(16 * a / wire) - 2);
  for (int j = 1; j < n; ++j) {
    const double z = j * pitch, k = 2 * a / std::hypot(2 * a, z);
    const double M =
        kMu0 * a * ((2 / k - k) * std::comp_ellint_1(k) - 2 / k * std::comp_ellint_2(k));
    L += 2 * (n - j) * M;
  }
  return L;
}

TEST(AirCoilPhysics, RoundWireWindingAgreesWithAStackOfRings) {
  struct Case {
    int n;
    double meanDiameterMm, pitchMm, wirePerPitch;
  };
  const Case cases[] = {{2, 10, 4, 1 / 1.8},  {3, 10, 3, 1 / 1.8},  {5, 10, 2, 1 / 1.8},
                        {10, 10, 1, 1 / 1.8}, {20, 10, 1, 1 / 1.8}, {5, 30, 1, 1 / 1.8},
                        {40, 20, 0.5, 1.0},   {10, 10, 1, 1.0},     {8, 25, 5, 1 / 1.8},
                        {3, 100, 1, 0.2}};
  for (const Case& c : cases) {
    const double D = c.meanDiameterMm * 1e-3, p = c.pitchMm * 1e-3, d = p * c.wirePerPitch;
    const double ratio = c.pitchMm / (c.meanDiameterMm / 2);
    EXPECT_NEAR(solenoidInductance(c.n, D, c.n * p, d) / ringStack(c.n, D, p, d), 1.0,
                0.001 + ratio * ratio / 20)
        << c.n << " turns, D " << c.meanDiameterMm << ", p " << c.pitchMm;
  }
}

TEST(AirCoilPhysics, TurnsGiveTheInductanceOfTheCoilAsWound) {
  // D/len from 0.1 to 10: the coil wound as proposed, wire pitch / 1.8 on
  // the former, its centre on D + wire, has the inductance asked; its
  // current sheet is Nagaoka's exact one.
  const double Ls[] = {30e-9, 150e-9, 2.2e-6};
  const double shapes[][2] = {{2, 20},  {5, 20},  {10, 20}, {10, 10}, {20, 10},
                              {30, 10}, {50, 10}, {80, 10}, {100, 10}};
  for (double L : Ls)
    for (const auto& [D, len] : shapes) {
      const AirCoilWinding w = windAirCoil(L, D, len, 200, 50);
      ASSERT_TRUE(w.defined()) << D << "/" << len;
      EXPECT_DOUBLE_EQ(w.pitch, len / w.n);
      EXPECT_DOUBLE_EQ(w.meanDiameter, D + w.pitch / 1.8);
      EXPECT_DOUBLE_EQ(w.tapTurns, 0.5 * w.n);  // sqrt(50/200)
      const double Dm = w.meanDiameter * 1e-3, l = len * 1e-3, wire = w.pitch / 1.8 * 1e-3;
      EXPECT_NEAR(solenoidInductance(w.n, Dm, l, wire) / L, 1.0, 1e-12) << D << "/" << len;
      const double a = Dm / 2, sheet = kMu0 * kPi * a * a * w.n * w.n / l * nagaoka(Dm, l);
      const double rosa = kMu0 * a * w.n * (1.5 - std::log(3.6) + rosaMutualCorrection(w.n));
      EXPECT_NEAR((sheet - rosa) / L, 1.0, 5e-6) << D << "/" << len;
    }
}

TEST(AirCoilPhysics, RosasMutualCorrectionIsItsSumOverPairsOfTurns) {
  // Rosa's B by its definition: for each pair of turns k pitches apart, the
  // log of their distance less the log of the geometric mean distance of
  // their two bands of the sheet, ln(g/p) = ((k+1)^2 ln(k+1) + (k-1)^2
  // ln(k-1) - 2k^2 ln k) / 2 - 3/2, summed over the pairs per turn.
  auto exact = [](int n) {
    double sum = 0;
    for (int k = 1; k < n; ++k) {
      auto sqLog = [](double u) { return u > 0 ? u * u * std::log(u) : 0.0; };
      const double lnG = (sqLog(k + 1.0) + sqLog(k - 1.0) - 2 * sqLog(k)) / 2 - 1.5;
      sum += (n - k) * (std::log(k) - lnG);
    }
    return 2 * sum / n;
  };
  for (int n : {1, 2, 3, 4, 5, 7, 10, 20, 50, 100, 1000})
    EXPECT_NEAR(rosaMutualCorrection(n), exact(n), 1e-7) << n;
  EXPECT_NEAR(rosaMutualCorrection(2), 0.1137, 5e-5);  // Rosa's table
  EXPECT_EQ(rosaMutualCorrection(0.4), 0);
  EXPECT_NEAR(rosaMutualCorrection(1e9), std::log(2 * kPi) - 1.5, 1e-8);
}

TEST(AirCoilPhysics, FlatAndThinCoilsHaveTurnsAndTheMostTurnsAreTaken) {
  // The old short-coil form ran out of turns beyond D/len of 92; a flat
  // band of a few turns is a coil all the same. On a long thin former a
  // few turns of very thick wire can give the inductance as well as many
  // thin ones: the winding is the one with the most turns, above which the
  // inductance only grows.
  struct Case {
    double L, D, len;
  };
  const Case cases[] = {{100e-9, 93, 1}, {100e-9, 1000, 1}, {170e-9, 1, 1000}, {30e-9, 0.5, 200}};
  for (const Case& c : cases) {
    const AirCoilWinding w = windAirCoil(c.L, c.D, c.len, 1, 1);
    ASSERT_TRUE(w.defined()) << c.D << "/" << c.len;
    auto at = [&](double n) {
      const double wire = c.len / n / 1.8 * 1e-3;
      return solenoidInductance(n, c.D * 1e-3 + wire, c.len * 1e-3, wire);
    };
    EXPECT_NEAR(at(w.n) / c.L, 1.0, 1e-12);
    for (double f = 1.001; f < 1e4; f *= 1.01) ASSERT_GT(at(w.n * f), c.L) << c.D << " " << f;
  }
}

TEST(AirCoilPhysics, CloseWoundAndSelfResonance) {
  // Close-wound, the same turns on the same former: a thicker wire puts the
  // current further out and raises the inductance; filling the pitch also
  // changes Rosa's round-wire term to 3/2 - ln 2.
  const AirCoilWinding w = windAirCoil(100e-9, 10, 20, 1, 1);
  ASSERT_TRUE(w.defined());
  const double p = w.pitch * 1e-3;
  EXPECT_DOUBLE_EQ(closeWoundInductance(w, 10, 20), solenoidInductance(w.n, 10e-3 + p, 20e-3, p));
  EXPECT_GT(closeWoundInductance(w, 10, 20), 100e-9);
  // Medhurst's self-capacitance: for a coil as long as wide, 0.4626 pF
  // per centimetre of diameter.
  EXPECT_NEAR(coilSelfCapacitance(10, 10), 0.4626e-12, 1e-16);
  EXPECT_NEAR(coilSelfCapacitance(20, 10),
              2 * (0.1126 * 0.5 + 0.08 + 0.27 * std::sqrt(2.0)) * 1e-12, 1e-16);
  const double fr = coilSelfResonance(1e-6, 10, 10);
  EXPECT_NEAR(2 * kPi * fr * std::sqrt(1e-6 * 0.4626e-12), 1.0, 1e-12);
  EXPECT_EQ(coilSelfResonance(0, 10, 10), 0);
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

  const LineCE ce = lineCE(tq, {{Zc, vf, lambda, f, 12}, 1 / 40.0, 90, 300, 50});
  EXPECT_NEAR(reactance(ce.lengthMm), 40, 1e-6);
  const LineAB ab = lineAB(th, {{Zc, vf, lambda, f, 12}, -500, 30, 45, 120});
  EXPECT_NEAR(reactance(ab.lm1Mm), 30, 1e-6);
  EXPECT_NEAR(reactance(ab.lm2Mm), 45, 1e-6);
  EXPECT_NEAR(ab.lengthMm, ab.lm1Mm + ab.lm2Mm, 1e-9);
  const LineW w = lineW(th, {{Zc, vf, lambda, f, 12}, -500, 30, 70});
  EXPECT_NEAR(reactance(w.l1Mm), 30, 1e-6);
  EXPECT_NEAR(reactance(w.l2Mm), 70, 1e-6);
  const LineD d = lineD(th, {{Zc, vf, lambda, f, 12}, -500, 55, 80, 150});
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
  EXPECT_TRUE(lineD(th, {{50, 1, lambda, f, 10}, -1e12, edge * 0.99, 1, 100}).tooShort);
  EXPECT_FALSE(lineD(th, {{50, 1, lambda, f, 10}, -1e12, edge * 1.01, 1, 100}).tooShort);
  EXPECT_TRUE(lineD(th, {{50, 1, lambda, f, 50.5}, -1e12, edge * 1.01, 1, 100}).tooShort);
  EXPECT_TRUE(lineAB(th, {{50, 1, lambda, f, 51}, -1e12, 500, 500, 100}).tooShort);
  // One line of networks C and E: shorter than 0.05 wavelengths.
  const auto tq = modelTableQ();
  const double edgeCE = 50 * std::tan(2 * kPi * 0.05);
  EXPECT_TRUE(lineCE(tq, {{50, 1, lambda, f, 10}, 1 / (edgeCE * 0.99), 100, 300, 50}).tooShort);
  EXPECT_FALSE(lineCE(tq, {{50, 1, lambda, f, 10}, 1 / (edgeCE * 1.01), 100, 300, 50}).tooShort);
}

TEST(LinePhysics, TapNeedsLoadBelowDevice) {
  const auto tq = modelTableQ();
  const LineCE ok = lineCE(tq, {{50, 1, 2.99776, 100e6, 10}, 1 / 40.0, 100, 200, 50});
  ASSERT_TRUE(ok.tapDefined);
  // t = sin(2 pi l) arcsin(sqrt(Rl/Rp)) lambda / (2 pi)
  EXPECT_NEAR(ok.tapMm, std::sin(2 * kPi * ok.ell) * std::asin(0.5) * 2997.76 / (2 * kPi), 1e-5);
  EXPECT_FALSE(lineCE(tq, {{50, 1, 2.99776, 100e6, 10}, 1 / 40.0, 100, 50, 50}).tapDefined);
  EXPECT_FALSE(lineCE(tq, {{50, 1, 2.99776, 100e6, 10}, 1 / 40.0, 100, 0, 50}).tapDefined);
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
