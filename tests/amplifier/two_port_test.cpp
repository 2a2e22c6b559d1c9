// The amplifier computations against textbook complex arithmetic
// (std::complex), the worked design figures, and circuit-level checks.
#include "amplifier/two_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "screen/format.h"

namespace zv {
namespace {

using C = std::complex<double>;
constexpr double kD = 57.29577951;

C toC(Polar p) { return std::polar(1.0, p.ang) * p.mag; }
Polar deg(double mag, double degrees) { return {mag, degrees / kD}; }

struct CS {
  C s11, s12, s21, s22;
};
CS toC(const SParams& s) { return {toC(s.s11), toC(s.s12), toC(s.s21), toC(s.s22)}; }

// Random S-parameters of a plausible transistor.
SParams randomS(std::mt19937& rng) {
  std::uniform_real_distribution<double> refl(0.05, 0.95), rev(0.01, 0.3), fwd(0.5, 15),
      ang(-3.1, 3.1);
  return {{refl(rng), ang(rng)}, {rev(rng), ang(rng)}, {fwd(rng), ang(rng)}, {refl(rng), ang(rng)}};
}

C gammaIn(const CS& s, C gL) { return s.s11 + s.s12 * s.s21 * gL / (1.0 - s.s22 * gL); }
C gammaOut(const CS& s, C gS) { return s.s22 + s.s12 * s.s21 * gS / (1.0 - s.s11 * gS); }

TEST(PolarAngle, QuadrantsAxesAndZero) {
  struct Case {
    double x, y, expected;
  } cases[] = {
      {1, 0, 0},
      {0, 1, kPi / 2},
      {0, -1, -kPi / 2},
      {-1, 1, 3 * kPi / 4},
      {-1, -1, -3 * kPi / 4},
      {-2, 0, kPi},
      {0, 0, 0},
      {-1e-300, 0, kPi},
      {3, -4, std::atan2(-4.0, 3.0)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(polarAngle(c.x, c.y), c.expected, 1e-9) << c.x << "," << c.y;
}

TEST(Stability, WorkedExampleOfAStableDevice) {
  const SParams s{deg(0.5, -150), deg(0.05, 30), deg(5, 80), deg(0.4, -40)};
  const Stability k = stabilityOf(s);
  EXPECT_EQ(fixed(k.deltaMag, 0, 4), "0.2291");
  EXPECT_EQ(fixed(k.B1, 0, 4), "1.0375");
  EXPECT_EQ(fixed(k.B2, 0, 4), "0.8575");
  EXPECT_EQ(fixed(k.K, 0, 4), "1.2850");
  EXPECT_EQ(k.b1SignChar, '+');
  const ConjugateMatch m = conjugateMatchOf(s, k);
  EXPECT_EQ(fixed(m.MSG, 0, 2), "20.00");
  EXPECT_EQ(fixed(m.MAG, 0, 2), "16.79");
  EXPECT_EQ(fixed(m.gammaSMag, 0, 3) + "/" + fixed(m.gammaSDeg, 0, 1), "0.663/160.4");
  EXPECT_EQ(fixed(m.gammaLMag, 0, 3) + "/" + fixed(m.gammaLDeg, 0, 1), "0.600/56.6");
  EXPECT_EQ(fixed(m.input.R, 0, 2) + " " + fixed(m.input.X, 0, 2), "10.41 -8.26");
  EXPECT_EQ(fixed(m.output.R, 0, 2) + " " + fixed(m.output.X, 0, 2), "45.72 -71.59");
}

// Delta, K and the conjugate match against std::complex: the source and load
// coefficients must match each port of the device loaded by the other.
TEST(Stability, ConjugateMatchAgreesWithComplexArithmetic) {
  std::mt19937 rng(7);
  int stableCases = 0;
  for (int i = 0; i < 2000; ++i) {
    const SParams s = randomS(rng);
    const CS c = toC(s);
    const Stability k = stabilityOf(s);
    const C delta = c.s11 * c.s22 - c.s12 * c.s21;
    ASSERT_NEAR(std::abs(toC(Polar{k.deltaMag, k.deltaAng}) - delta), 0, 1e-12);
    const double K = (1 - std::norm(c.s11) - std::norm(c.s22) + std::norm(delta)) /
                     (2 * std::abs(c.s12 * c.s21));
    ASSERT_NEAR(k.K, K, 1e-9 * std::max(1.0, std::fabs(K)));
    if (!(k.K > 1.001 && k.deltaMag < 1)) continue;
    ++stableCases;
    const ConjugateMatch m = conjugateMatchOf(s, k);
    const C gS = std::polar(m.gammaSMag, m.gammaSDeg / kD);
    const C gL = std::polar(m.gammaLMag, m.gammaLDeg / kD);
    EXPECT_NEAR(std::abs(gS - std::conj(gammaIn(c, gL))), 0, 1e-6);
    EXPECT_NEAR(std::abs(gL - std::conj(gammaOut(c, gS))), 0, 1e-6);
    // MAG from the textbook form |S21/S12| (K - sqrt(K^2 - 1)).
    const double mag = 10 * std::log10(std::abs(c.s21 / c.s12) * (K - std::sqrt(K * K - 1)));
    EXPECT_NEAR(m.MAG, mag, 1e-6);
    // The device input impedance is that of conj(GS).
    const C zin = 50.0 * (1.0 + std::conj(gS)) / (1.0 - std::conj(gS));
    EXPECT_NEAR(m.input.R, zin.real(), 1e-5 * std::abs(zin));
    EXPECT_NEAR(m.input.X, zin.imag(), 1e-5 * std::abs(zin));
  }
  EXPECT_GT(stableCases, 50);
}

TEST(Stability, UndefinedCasesStayFinite) {
  // K exactly 1 (real S-parameters): MAG = MSG, the lossless port lands on
  // the chart's edge and the open port at 0 degrees has no impedance.
  {
    const SParams s{{0.5, 0}, {0.5, 0}, {0.5, 0}, {0.5, 0}};
    const Stability k = stabilityOf(s);
    ASSERT_EQ(k.K, 1);
    const ConjugateMatch m = conjugateMatchOf(s, k);
    EXPECT_DOUBLE_EQ(m.MAG, m.MSG);
    EXPECT_TRUE(std::isfinite(m.gammaSMag) && std::isfinite(m.gammaLMag));
  }
  // No transmission at all: K is held large and finite, MSG bounded.
  {
    const SParams s{{0.5, 1}, {0, 0}, {0, 0}, {0.5, 2}};
    const Stability k = stabilityOf(s);
    EXPECT_EQ(k.K, 1e12);
    EXPECT_EQ(maxStableGainDb(s), -300);
  }
  // All zero: Delta, C1 and C2 are zero; the match is the chart's centre.
  {
    const SParams s{{0, 0}, {1e-06, 0}, {1e-06, 0}, {0, 0}};
    const Stability k = stabilityOf(s);
    const ConjugateMatch m = conjugateMatchOf(s, k);
    EXPECT_EQ(m.gammaSMag, 0);
    EXPECT_NEAR(m.input.R, 50, 1e-12);
    EXPECT_TRUE(std::isfinite(m.MAG));
  }
  EXPECT_FALSE(impedanceOfReflection(1, 0).finite);
  EXPECT_TRUE(impedanceOfReflection(1, 90).finite);
}

TEST(StabilityCircles, WorkedExampleOfAnUnstableDevice) {
  const SParams s{deg(0.8, -60), deg(0.1, 50), deg(6, 120), deg(0.7, -30)};
  const Stability k = stabilityOf(s);
  EXPECT_EQ(fixed(k.K, 0, 3), "0.550");
  EXPECT_EQ(k.b1SignChar, '+');
  const StabilityCircles c = stabilityCirclesOf(s, k);
  EXPECT_EQ(fixed(c.input.centre, 0, 3) + "/" + fixed(c.input.centreDeg, 0, 1), "3.542/-69.0");
  EXPECT_EQ(fixed(c.input.radius, 0, 3), "3.992");
  EXPECT_TRUE(c.input.centreInside);
  EXPECT_EQ(fixed(c.output.centre, 0, 3) + "/" + fixed(c.output.centreDeg, 0, 1), "1.671/-79.6");
  EXPECT_EQ(fixed(c.output.radius, 0, 3), "1.998");
  EXPECT_TRUE(c.output.centreInside);
  EXPECT_EQ(fixed(c.MSG, 0, 1), "17.8");
}

// Every point of the output stability circle makes |Gin| = 1, and of the
// input circle |Gout| = 1: the circles are the boundaries they claim to be.
TEST(StabilityCircles, PointsOnTheCirclesAreMarginallyStable) {
  std::mt19937 rng(11);
  for (int i = 0; i < 500; ++i) {
    const SParams s = randomS(rng);
    const CS c = toC(s);
    const StabilityCircles sc = stabilityCirclesOf(s, stabilityOf(s));
    for (double t = 0; t < 6.28; t += 0.7) {
      const C onOut =
          std::polar(sc.output.centre, sc.output.centreDeg / kD) + std::polar(sc.output.radius, t);
      if (std::abs(1.0 - c.s22 * onOut) > 1e-3) {
        EXPECT_NEAR(std::abs(gammaIn(c, onOut)), 1, 1e-6);
      }
      const C onIn =
          std::polar(sc.input.centre, sc.input.centreDeg / kD) + std::polar(sc.input.radius, t);
      if (std::abs(1.0 - c.s11 * onIn) > 1e-3) {
        EXPECT_NEAR(std::abs(gammaOut(c, onIn)), 1, 1e-6);
      }
    }
    // The word: is the chart's centre inside?
    EXPECT_EQ(sc.output.centreInside, sc.output.centre < sc.output.radius);
  }
}

TEST(StabilityCircles, ZeroDenominatorGivesALine) {
  // |S22| = |Delta| with S11 = 0: Delta = -S12 S21.
  const SParams s{{0, 0}, {0.5, 0}, {1, 0}, {0.5, 1}};
  const StabilityCircles c = stabilityCirclesOf(s, stabilityOf(s));
  EXPECT_TRUE(c.output.line);
  EXPECT_FALSE(c.input.line);
}

TEST(GainCircle, WorkedExample) {
  const SParams s{deg(0.8, -60), deg(0.1, 50), deg(6, 120), deg(0.7, -30)};
  const Stability k = stabilityOf(s);
  const auto r = gainCircleRadius(s, k, 15);
  ASSERT_TRUE(r);
  EXPECT_EQ(fixed(*r, 0, 3), "1.135");
  const auto src = sourceForLoad(s, k, 0.5, 30 / kD);
  ASSERT_TRUE(src);
  EXPECT_EQ(fixed(src->mag, 0, 3) + "/" + fixed(src->ang * kD, 0, 1), "0.851/92.3");
}

// Loads on the circle (textbook centre g conj(C2) / (1 + g D2)) give the
// operating power gain asked for; the source is the conjugate of Gin.
TEST(GainCircle, LoadsOnTheCircleGiveTheGain) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> gainDb(0, 25);
  int checked = 0;
  for (int i = 0; i < 1000; ++i) {
    const SParams s = randomS(rng);
    const CS c = toC(s);
    const Stability k = stabilityOf(s);
    const double G = gainDb(rng);
    const auto r = gainCircleRadius(s, k, G);
    const C delta = c.s11 * c.s22 - c.s12 * c.s21;
    const double g = std::pow(10.0, G / 10) / std::norm(c.s21);
    const double rad = 1 - 2 * k.K * std::abs(c.s12 * c.s21) * g + std::norm(c.s12 * c.s21) * g * g;
    if (rad < 0) {
      EXPECT_FALSE(r) << "a gain above MAG has no circle";
      continue;
    }
    ASSERT_TRUE(r);
    const C c2 = c.s22 - delta * std::conj(c.s11);
    const C centre = g * std::conj(c2) / (1.0 + g * (std::norm(c.s22) - std::norm(delta)));
    for (double t = 0; t < 6.28; t += 1.1) {
      const C gL = centre + std::polar(std::fabs(*r), t);
      const C gin = gammaIn(c, gL);
      if (std::norm(gin) > 0.98 || std::abs(1.0 - c.s22 * gL) < 1e-3) continue;
      const double Gp = std::norm(c.s21) * (1 - std::norm(gL)) /
                        (std::norm(1.0 - c.s22 * gL) * (1 - std::norm(gin)));
      EXPECT_NEAR(10 * std::log10(std::fabs(Gp)), G, 1e-6);
      if (std::abs(gL) <= 1) {
        const auto src = sourceForLoad(s, k, std::abs(gL), std::arg(gL));
        ASSERT_TRUE(src);
        EXPECT_NEAR(std::abs(std::polar(src->mag, src->ang) - std::conj(gin)), 0, 1e-9);
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 500);
}

TEST(GainCircle, UndefinedCases) {
  const SParams stable{deg(0.5, -150), deg(0.05, 30), deg(5, 80), deg(0.4, -40)};
  const Stability k = stabilityOf(stable);
  EXPECT_TRUE(gainCircleRadius(stable, k, 16));
  EXPECT_FALSE(gainCircleRadius(stable, k, 17)) << "above MAG 16.79 dB";
  EXPECT_FALSE(gainCircleRadius(stable, k, 1000000)) << "overflow";
  // A negative denominator gives a negative radius, as shown.
  const SParams s{deg(0.8, -60), deg(0.1, 50), deg(6, 120), deg(0.7, -30)};
  EXPECT_LT(*gainCircleRadius(s, stabilityOf(s), 40), 0);
  // 1 - S22 GL = 0.
  const SParams full{{0.5, 0}, {0.1, 0}, {2, 0}, {1, 0}};
  EXPECT_FALSE(sourceForLoad(full, stabilityOf(full), 1, 0));
  // N = 0 (Delta GL = S11, here Delta = 0.5 and GL = 1) stays finite.
  const SParams n0{{0.5, 0}, {0.5, 0}, {-0.5, 0}, {0.5, 0}};
  const auto z = sourceForLoad(n0, stabilityOf(n0), 1, 0);
  ASSERT_TRUE(z);
  EXPECT_NEAR(z->mag, 0, 1e-12);
  EXPECT_TRUE(std::isfinite(z->ang));
}

// Complex admittance route: Y = (I - S)(I + S)^-1, the resistor's 50/R added
// to y22, and back.
struct M2 {
  C a, b, c, d;  // [a b; c d]
};
M2 mul(M2 x, M2 y) {
  return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c,
          x.c * y.b + x.d * y.d};
}
M2 inv(M2 x) {
  const C det = x.a * x.d - x.b * x.c;
  return {x.d / det, -x.b / det, -x.c / det, x.a / det};
}
M2 convert(M2 x) {
  return mul(M2{1.0 - x.a, -x.b, -x.c, 1.0 - x.d}, inv({1.0 + x.a, x.b, x.c, 1.0 + x.d}));
}

TEST(TwoPort, ConversionMatchesMatrixFormAndIsItsOwnInverse) {
  std::mt19937 rng(3);
  for (int i = 0; i < 500; ++i) {
    const SParams s = randomS(rng);
    const auto y = twoPortConvert(s);
    ASSERT_TRUE(y);
    const CS cs = toC(s);
    const M2 ym = convert({cs.s11, cs.s12, cs.s21, cs.s22});
    const CS yc = toC(*y);
    EXPECT_NEAR(std::abs(yc.s11 - ym.a) + std::abs(yc.s12 - ym.b) + std::abs(yc.s21 - ym.c) +
                    std::abs(yc.s22 - ym.d),
                0, 1e-9);
    const CS back = toC(*twoPortConvert(*y));
    EXPECT_NEAR(std::abs(back.s11 - cs.s11) + std::abs(back.s12 - cs.s12) +
                    std::abs(back.s21 - cs.s21) + std::abs(back.s22 - cs.s22),
                0, 1e-9);
  }
  // Delta_t = 0: S11 = -1 with S12 S21 = 0.
  EXPECT_FALSE(twoPortConvert({{-1, 0}, {0, 0}, {0, 0}, {0.5, 0}}));
}

TEST(TwoPort, ShuntResistorWorkedExampleAndAdmittanceRoute) {
  const SParams s{deg(0.6, -120), deg(0.08, 40), deg(4, 90), deg(0.5, -60)};
  EXPECT_EQ(fixed(stabilityOf(s).K, 0, 4), "0.7172");
  const auto w = withShuntResistor(s, 200);
  ASSERT_TRUE(w);
  auto show = [](Polar p) { return fixed(p.mag, 0, 4) + "/" + fixed(p.ang * kD, 0, 2); };
  EXPECT_EQ(show(w->s11), "0.6112/-116.91");
  EXPECT_EQ(show(w->s12), "0.0691/42.68");
  EXPECT_EQ(show(w->s21), "3.4557/92.68");
  EXPECT_EQ(show(w->s22), "0.3372/-73.42");
  EXPECT_EQ(fixed(stabilityOf(*w).K, 0, 4), "1.1116");
  EXPECT_EQ(fixed(stabilityOf(*withShuntResistor(s, 100)).K, 0, 4), "1.5060");

  std::mt19937 rng(9);
  std::uniform_real_distribution<double> lr(0, 6);
  for (int i = 0; i < 300; ++i) {
    const SParams x = randomS(rng);
    const double R = std::pow(10.0, lr(rng));
    const CS c = toC(x);
    M2 y = convert({c.s11, c.s12, c.s21, c.s22});
    y.d += 50 / R;
    const M2 sm = convert(y);
    const CS got = toC(*withShuntResistor(x, R));
    EXPECT_NEAR(std::abs(got.s11 - sm.a) + std::abs(got.s12 - sm.b) + std::abs(got.s21 - sm.c) +
                    std::abs(got.s22 - sm.d),
                0, 1e-9);
  }
  // The largest resistor leaves the device as it was.
  const CS big = toC(*withShuntResistor(s, 1e9));
  const CS c = toC(s);
  EXPECT_NEAR(std::abs(big.s22 - c.s22), 0, 1e-6);
  EXPECT_FALSE(withShuntResistor(s, 0));
}

// Impedance the section presents to the port: R0 in series with the
// capacitor, all across the inductor.
C sectionImpedance(const LSection& sec, double R0, double f) {
  const double w = 2 * M_PI * f;
  const C branch = R0 + 1.0 / (C(0, 1) * w * sec.Cser);
  const C zl = C(0, 1) * w * sec.Lsh;
  return branch * zl / (branch + zl);
}

TEST(LMatch, WorkedExample) {
  const SParams s{deg(0.6, -60), deg(0.04, 50), deg(4, 120), deg(0.7, -25)};
  const Stability k = stabilityOf(s);
  EXPECT_EQ(fixed(k.K, 0, 4), "1.2087");
  const ConjugateMatch m = conjugateMatchOf(s, k);
  const LSection in = lSectionOf(m.gammaSMag, m.gammaSAng, 50, 100e6);
  const LSection out = lSectionOf(m.gammaLMag, m.gammaLAng, 50, 100e6);
  ASSERT_EQ(in.fault, LMatchFault::None);
  ASSERT_EQ(out.fault, LMatchFault::None);
  EXPECT_EQ(fixed(in.Rp, 0, 2), "166.35");
  EXPECT_EQ(fixed(in.Xs, 0, 2), "76.27");
  EXPECT_EQ(fixed(in.Cser * 1e12, 0, 1) + " " + fixed(in.Lsh * 1e9, 0, 1), "20.9 62.6");
  EXPECT_EQ(fixed(out.Cser * 1e12, 0, 1) + " " + fixed(out.Lsh * 1e9, 0, 1), "12.7 117.6");
  EXPECT_EQ(fixed(m.input.R, 0, 2) + " " + fixed(m.input.X, 0, 2), "19.98 -54.08");
}

// Circuit-level check: each section, terminated in R0, presents the
// conjugate of its port, for ports of either sign and R0 other than 50 ohm;
// where no section is offered, the form truly has none.
TEST(LMatch, SectionsPresentTheConjugateOfThePort) {
  std::mt19937 rng(13);
  std::uniform_real_distribution<double> mag(0, 0.98), ang(-3.14, 3.14);
  const double f = 144e6;
  int built = 0, inductive = 0;
  for (double R0 : {50.0, 75.0, 12.5}) {
    for (int i = 0; i < 2000; ++i) {
      const double rho = mag(rng), phi = ang(rng);
      const C gPort = std::polar(rho, phi);  // reflection of the port itself
      const C zPort = 50.0 * (1.0 + gPort) / (1.0 - gPort);
      const C yPort = 1.0 / zPort;
      const LSection sec = lSectionOf(rho, phi, R0, f);
      const double Rp = 1 / yPort.real();
      if (Rp <= R0) {
        EXPECT_EQ(sec.fault, LMatchFault::RpNotAboveR0);
        continue;
      }
      // The largest capacitance the branch can resonate is 1/(w Xq); a port
      // more inductive than that needs a negative inductor.
      const double Xs = std::sqrt((Rp - R0) * R0);
      const double Bq = Xs / (R0 * R0 + Xs * Xs);
      if (yPort.imag() + Bq <= 0) {
        EXPECT_EQ(sec.fault, LMatchFault::TooInductive);
        ++inductive;
        continue;
      }
      ASSERT_EQ(sec.fault, LMatchFault::None);
      ASSERT_GT(sec.Lsh, 0);
      const C z = sectionImpedance(sec, R0, f);
      EXPECT_NEAR(std::abs(z - std::conj(zPort)) / std::abs(zPort), 0, 1e-7)
          << "R0 " << R0 << " port " << zPort;
      ++built;
    }
  }
  EXPECT_GT(built, 1000);
  EXPECT_GT(inductive, 10);
  EXPECT_EQ(lSectionOf(1, kPi, 50, f).fault, LMatchFault::NoResistance) << "short circuit";
  EXPECT_EQ(lSectionOf(1.2, 0.3, 50, f).fault, LMatchFault::NoResistance) << "negative port";
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// A feedback product small enough to make K overflow its square: the gains
// must stay finite.
TEST(StabilityLimits, ATinyFeedbackProductKeepsTheGainsFinite) {
  for (double s12 : {1e-300, 1e-200, 1e-160, 1e-20}) {
    SParams sp;
    sp.s11 = Polar{0.5, -1.0};
    sp.s12 = Polar{s12, 0.3};
    sp.s21 = Polar{3.0, 1.2};
    sp.s22 = Polar{0.4, -0.5};
    const Stability k = stabilityOf(sp);
    ASSERT_TRUE(std::isfinite(k.K));
    const ConjugateMatch m = conjugateMatchOf(sp, k);
    EXPECT_TRUE(std::isfinite(m.MAG)) << s12;
    EXPECT_TRUE(std::isfinite(m.MSG)) << s12;
    // Practically unilateral: MAG is the unilateral gain |S21|^2/((1-|S11|^2)(1-|S22|^2)).
    if (s12 >= 1e-20) {
      EXPECT_NEAR(m.MAG, 10 * std::log10(9.0 / (0.75 * 0.84)), 1e-3);
    }
  }
}

}  // namespace
}  // namespace zv
