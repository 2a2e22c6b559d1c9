// The tube stage's pure computations: waveform analysis, lead inductance and
// the stage figures.
#include <gtest/gtest.h>

#include <cmath>

#include "tube/current_analysis.h"
#include "tube/lead_inductance.h"
#include "tube/tube_stage.h"

namespace zv {
namespace {

constexpr double kPi = 3.141592654;

TEST(HarmonicComponents, FlatAndSampledHalfCosine) {
  CurrentSamples flat;
  flat.fill(1.0);
  EXPECT_DOUBLE_EQ(harmonicComponents(flat).dc, 1.0);
  EXPECT_DOUBLE_EQ(harmonicComponents(flat).fundamental, 0.0);

  // cos on 0..90 degrees read to three places, 0 beyond.
  const CurrentSamples pulse{1, 0.966, 0.866, 0.707, 0.5, 0.259, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_NEAR(harmonicComponents(pulse).dc, 0.3165, 1e-12);
  EXPECT_NEAR(harmonicComponents(pulse).fundamental, 0.4995, 1e-4);
}

// Sampled cosine pulses of conduction half-angle tc, (cos t - cos tc) /
// (1 - cos tc) for |t| < tc, against their exact Fourier components: the
// 12-interval rule with two-decimal weights stays within 0.5 % of the peak.
TEST(HarmonicComponents, MatchesExactCosinePulses) {
  for (double tcDeg : {60.0, 75.0, 90.0, 120.0, 150.0, 180.0}) {
    const double tc = tcDeg * std::acos(-1.0) / 180;
    CurrentSamples x{};
    for (int i = 0; i < 13; ++i) {
      const double t = 15.0 * i * std::acos(-1.0) / 180;
      x[i] = t < tc ? (std::cos(t) - std::cos(tc)) / (1 - std::cos(tc)) : 0.0;
    }
    const double norm = std::acos(-1.0) * (1 - std::cos(tc));
    const double dc = (std::sin(tc) - tc * std::cos(tc)) / norm;
    const double i1 = (tc - std::sin(tc) * std::cos(tc)) / norm;
    const CurrentComponents c = harmonicComponents(x);
    EXPECT_NEAR(c.dc, dc, 0.005) << tcDeg;
    EXPECT_NEAR(c.fundamental, i1, 0.005) << tcDeg;
  }
}

TEST(LeadInductance, StraightWire) {
  EXPECT_NEAR(leadInductanceNh(10, 1), 2 * (std::log(40.0) - 1 + 0.05), 1e-12);
  EXPECT_NEAR(leadInductanceNh(20, 0.5), 4 * (std::log(160.0) - 1 + 0.0125), 1e-12);
  EXPECT_NEAR(leadInductanceNh(10, 1), 5.48, 0.005);
  EXPECT_NEAR(leadInductanceNh(20, 0.5), 16.35, 0.005);
  // Ratios that overflow 4 l / d or d / (2 l) still give a finite, positive
  // inductance (the wire formula is positive for every ratio).
  for (auto [l, d] : {std::pair{1e9, 2.3e-308}, std::pair{2.3e-308, 1e9}, std::pair{1.0, 2.0}}) {
    const double L = leadInductanceNh(l, d);
    EXPECT_TRUE(std::isfinite(L) && L > 0) << l << " " << d;
  }
}

TubeStageInput triode() {
  TubeStageInput in;
  in.omega = 6.283185307 * 14e6;
  in.Ep = 2000;
  in.Vp = 1800;
  in.Eg = 100;
  in.Vg = 200;
  in.I.Ib = 0.5;
  in.I.Ip1 = kPi * 0.5 / 2;
  in.I.Ic = 0.05;
  in.I.Ig1 = kPi * 0.05 / 2;
  in.gm = 10e-3;
  in.Cgk = 20e-12;
  in.Lk = 10e-9;
  return in;
}

TEST(TubeStage, TriodeWithTypedCurrents) {
  const TubeStageResult r = tubeStage(triode());
  EXPECT_NEAR(r.Pin, 1000, 1e-9);
  EXPECT_NEAR(r.Pout, 706.858, 1e-3);
  EXPECT_NEAR(r.Pd, 293.142, 1e-3);
  EXPECT_NEAR(r.eff, 0.706858, 1e-6);
  EXPECT_NEAR(r.RL, 2291.83, 1e-2);
  EXPECT_NEAR(r.Pg, 5.0, 1e-12);
  EXPECT_EQ(r.Ps, 0);
  // Rk = 64618.1 ohm in parallel with the grid's Vg / Ig1 = 2546.5 ohm.
  EXPECT_NEAR(r.Rin, 2449.93, 1e-2);
  EXPECT_NEAR(r.Pdrive, 8.16349, 1e-5);
  EXPECT_NEAR(r.Rcath, 230.672, 1e-3);
  EXPECT_NEAR(r.Pk, 110.3095, 1e-4);
}

TEST(TubeStage, TetrodeScreenLeadLoadsTheInput) {
  TubeStageInput in;
  in.omega = 6.283185307 * 30e6;
  in.Ep = 2500;
  in.Vp = 2200;
  in.Es = 350;
  in.Eg = 80;
  in.Vg = 120;
  in.I = {0.6, 0.04, 0.03, kPi * 0.6 / 2, kPi * 0.04 / 2, kPi * 0.03 / 2};
  in.gm = 25e-3;
  in.Cgk = 40e-12;
  in.Cgs = 60e-12;
  in.Lk = 8e-9;
  in.Ls = 5e-9;
  const TubeStageResult r = tubeStage(in);
  // Rk = 3518.10, Rsc = 3752.64, Rgr = 2546.48 ohm in parallel.
  EXPECT_NEAR(r.Rin, 1059.970, 1e-3);
  EXPECT_NEAR(r.Pdrive, 6.79265, 1e-5);
  EXPECT_NEAR(r.Ps, 14.0, 1e-12);
  EXPECT_NEAR(r.Pout, 1036.7256, 1e-4);
  EXPECT_NEAR(r.eff, 0.691150, 1e-6);
  EXPECT_NEAR(r.Rcath, 110.442, 1e-3);
  EXPECT_NEAR(r.Pk, 82.4466, 1e-4);
  // Drive power and input resistance describe one and the same load.
  EXPECT_NEAR(r.Pdrive, in.Vg * in.Vg / (2 * r.Rin), 1e-9);
}

// Where the resistance form meets 0/0 the figures take their physical limit;
// what has none is left non-finite for the dialogue to flag.
TEST(TubeStage, DegenerateCurrentsAndDrive) {
  const double Rk = 64618.10181640924;
  struct Case {
    const char* what;
    double Vg, Ic, Ig1;
    double Rin, Pdrive;  // NaN: undefined
  };
  const double undef = std::nan("");
  const Case cases[] = {
      {"no grid current: lead loading only", 200, 0, 0, Rk, 200.0 * 200 / (2 * Rk)},
      {"grid DC but no fundamental: grid does not load", 200, 0.05, 0, Rk, 200.0 * 200 / (2 * Rk)},
      {"no drive voltage with grid current: a short", 0, 0.05, 0.0785, 0, 0},
      {"secondary emission cancels the conductance", 200, 0.05, -200 / Rk, undef, 0},
  };
  for (const Case& c : cases) {
    TubeStageInput in = triode();
    in.Vg = c.Vg;
    in.I.Ic = c.Ic;
    in.I.Ig1 = c.Ig1;
    const TubeStageResult r = tubeStage(in);
    if (std::isnan(c.Rin)) {
      EXPECT_FALSE(std::isfinite(r.Rin)) << c.what;
    } else {
      EXPECT_NEAR(r.Rin, c.Rin, 1e-6 * (1 + c.Rin)) << c.what;
    }
    EXPECT_NEAR(r.Pdrive, c.Pdrive, 1e-9) << c.what;
    EXPECT_TRUE(std::isfinite(r.Rcath) && std::isfinite(r.Pk)) << c.what;
  }
  TubeStageInput in = triode();
  in.Vg = 0;
  EXPECT_EQ(tubeStage(in).Rcath, 0);
  EXPECT_EQ(tubeStage(in).Pk, 0);
}

}  // namespace
}  // namespace zv
