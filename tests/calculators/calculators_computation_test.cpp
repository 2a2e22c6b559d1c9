// The side calculators' pure computations.
#include <gtest/gtest.h>

#include <cmath>

#include "calculators/heatsink.h"
#include "calculators/resonant_choke.h"
#include "calculators/wilkinson_hybrid.h"

namespace zv {
namespace {

TEST(ChokeCoefficient, BandsIncludeTheirUpperBound) {
  struct Case {
    double Dmm, Lmm, k;
  };
  // Ratios typed as millimetres, so that a boundary falls where it is typed.
  const Case cases[] = {
      {10, 0, 10},      {10, 1, 10},    {10, 1.0001, 6.6}, {10, 2, 6.6},  {10, 3, 5.8},
      {10, 4, 5.2},     {10, 5, 4.6},   {10, 6, 4.2},      {10, 7, 3.8},  {10, 8, 3.8},
      {10, 10, 3.4},    {10, 12, 3.4},  {10, 16, 3},       {10, 20, 2.8}, {10, 30, 2.6},
      {10, 40, 2.4},    {10, 100, 2.2}, {10, 100.01, 2},   {3, 0.3, 10},  {7, 2.1, 5.8},
      {0.3, 0.36, 3.4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(resonantChoke(14e6, c.Dmm, c.Lmm).k, c.k) << c.Lmm << "/" << c.Dmm;
}

TEST(ResonantChoke, SelfResonantWinding) {
  const ChokeDesign c = resonantChoke(14e6, 10, 10);
  EXPECT_NEAR(c.W, 300000000 / (14e6 * 3.4), 1e-12);
  EXPECT_NEAR(c.N, 200.1, 0.05);
  EXPECT_NEAR(c.d * 1000, 0.05, 0.005);
  // Close-wound: the turns fill the winding length.
  EXPECT_NEAR(c.N * c.d, c.Lc, 1e-15);
  // The turns, taken at the wire's centre, use up the whole wire.
  EXPECT_NEAR(c.N * 3.141592654 * (c.D + c.d / 2), c.W, 1e-4);

  const ChokeDesign flat = resonantChoke(14e6, 10, 0);
  EXPECT_EQ(flat.d, 0);
  EXPECT_TRUE(std::isfinite(flat.N));
}

TEST(Wilkinson, ComputesTheImpedanceGivenAsZero) {
  const WilkinsonImpedances line = completeWilkinson(50, 50, 0);
  EXPECT_NEAR(line.Zline, 50 * std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(completeWilkinson(0, 50, 70.7).Zsum, 49.98, 0.005);
  EXPECT_NEAR(completeWilkinson(50, 0, 70.7).Zside, 49.98, 0.005);
  EXPECT_NEAR(completeWilkinson(25, 50, 0).Zline, 50, 1e-12);
}

TEST(Wilkinson, LineAt145MHz) {
  const double f = 145e6;
  const WilkinsonLine l = wilkinsonLine({50, 50, 70.7}, 0.66, 6.283185307 * f, 299776000 / f);
  EXPECT_NEAR(l.lengthMm, 341.12, 0.01);
  EXPECT_NEAR(l.Rbal, 100, 1e-12);
  EXPECT_NEAR(l.LwilkNh, 77.60, 0.01);
  EXPECT_NEAR(l.CwilkPf, 15.52, 0.01);
  // The lumped pi-section is a quarter wave of Zline: sqrt(L / C) = Zline
  // and w^2 L C = 1.
  const double L = l.LwilkNh * 1e-9, C = l.CwilkPf * 1e-12, w = 6.283185307 * f;
  EXPECT_NEAR(std::sqrt(L / C), 70.7, 1e-9);
  EXPECT_NEAR(w * w * L * C, 1, 1e-12);
}

TEST(Heatsink, AllowedResistanceAndTemperatures) {
  struct Case {
    double Ta, Tj, P, Rjc, Rcs, Rthh;
    bool computed;
    double RthhOut, Tc, TjOut;
  };
  const Case cases[] = {
      {50, 150, 10, 1.5, 0.5, 0, true, 8.0, 135.0, 150.0},
      // A given heatsink: 10 W through 4 + 0.5 K/W puts the case 45 K above
      // the air, the junction 15 K above the case.
      {50, 150, 10, 1.5, 0.5, 4, false, 4.0, 95.0, 110.0},
      {40, 175, 100, 0.5, 0.3, 0, true, 0.55, 125.0, 175.0},
      // Too much power: no heatsink is good enough.
      {50, 150, 100, 1.5, 0.5, 0, true, -1.0, 0.0, 150.0},
  };
  for (const Case& c : cases) {
    const HeatsinkResult r = heatsink(c.Ta, c.Tj, c.P, c.Rjc, c.Rcs, c.Rthh);
    EXPECT_EQ(r.rthhComputed, c.computed);
    EXPECT_NEAR(r.Rthh, c.RthhOut, 1e-12);
    EXPECT_NEAR(r.Tc, c.Tc, 1e-12);
    EXPECT_NEAR(r.Tj, c.TjOut, 1e-12);
    // The case sits P Rjc below the junction, P (Rcs + Rthh) above the air.
    EXPECT_NEAR(r.Tj - r.Tc, c.P * c.Rjc, 1e-12);
    EXPECT_NEAR(r.Tc - c.Ta, c.P * (c.Rcs + r.Rthh), 1e-12);
  }
  // Nothing to dissipate: no resistance is "the largest", everything stays at Ta.
  const HeatsinkResult none = heatsink(50, 150, 0, 1.5, 0.5, 0);
  EXPECT_TRUE(none.rthhComputed);
  EXPECT_TRUE(std::isnan(none.Rthh));
  EXPECT_EQ(none.Tc, 50);
  EXPECT_EQ(none.Tj, 50);
}

}  // namespace
}  // namespace zv
