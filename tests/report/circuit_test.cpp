#include "report/circuit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "report/charts.h"
#include "report/e_series.h"
#include "report_fixtures.h"

namespace zv::report {
namespace {

using namespace zv::report::test;

TEST(ESeries, NearestValueOnALogScaleAcrossDecadeEdges) {
  struct Case {
    double value, e12, e24;
  };
  const Case cases[] = {
      {4.7e-12, 4.7e-12, 4.7e-12},  // exact values stay
      {1.0, 1.0, 1.0},
      {1000, 1000, 1000},
      {33e-9, 33e-9, 33e-9},
      {1.045, 1.0, 1.0},  // below sqrt(1.0 x 1.1) = 1.0488
      {1.05, 1.0, 1.1},   // above it; E12 keeps 1.0 up to sqrt(1.2) = 1.095
      {2.45e-7, 2.7e-7, 2.4e-7},
      {9.5, 10, 9.1},  // E24 boundary sqrt(91) = 9.539
      {9.6, 10, 10},   // next decade
      {0.95, 1.0, 0.91},
      {999.9, 1000, 1000},
      {0.0987e-12, 0.1e-12, 0.1e-12},
      {1.17e3, 1.2e3, 1.2e3},
      {8.6, 8.2, 8.2},  // E12 boundary sqrt(82) = 9.055
  };
  for (const Case& c : cases) {
    const auto e12 = nearestStandard(c.value, ESeries::E12);
    const auto e24 = nearestStandard(c.value, ESeries::E24);
    ASSERT_TRUE(e12 && e24) << c.value;
    EXPECT_NEAR(*e12 / c.e12, 1, 1e-12) << c.value;
    EXPECT_NEAR(*e24 / c.e24, 1, 1e-12) << c.value;
  }
  for (double bad : {0.0, -4.7, double(INFINITY), double(NAN)}) {
    EXPECT_FALSE(nearestStandard(bad, ESeries::E12)) << bad;
    EXPECT_FALSE(nearestStandard(bad, ESeries::E24)) << bad;
  }
}

TEST(Termination, GivesItsImpedanceAtF0AndFollowsItsElementAwayFromIt) {
  const Termination ind = Termination::fromImpedance({50, 30}, kF0);
  const Termination cap = Termination::fromImpedance({50, -30}, kF0);
  const Termination res = Termination::fromImpedance({50, 0}, kF0);
  EXPECT_NEAR(std::abs(ind.at(kF0) - Complex(50, 30)), 0, 1e-9);
  EXPECT_NEAR(std::abs(cap.at(kF0) - Complex(50, -30)), 0, 1e-9);
  EXPECT_NEAR(ind.at(2 * kF0).imag(), 60, 1e-9);
  EXPECT_NEAR(cap.at(2 * kF0).imag(), -15, 1e-9);
  EXPECT_EQ(res.at(1.3 * kF0), Complex(50, 0));
}

TEST(Sweep, AtF0ItGivesTheMatchOfEveryLadder) {
  for (const NamedLadder& l : sampleLadders()) {
    const NetworkRecord& r = l.rec;
    const Sweep sw = sweepNetwork(r.parts, Termination::fromImpedance(r.loadEntered, kF0),
                                  Termination::fromImpedance(r.devEntered, kF0), kF0);
    const double g =
        std::abs(reflection(inputImpedance(r.parts, r.loadEntered, kF0, kF0), r.devEntered));
    EXPECT_NEAR(sw.rlAtF0, returnLossDb(g), 1e-9) << l.name;
    EXPECT_EQ(sw.points.size(), std::size_t(kSweepSteps + 1));
    // At least 0.7 f0 .. 1.3 f0, further where the 10 dB band reaches.
    EXPECT_LE(sw.points.front().f, 0.7 * kF0 * (1 + 1e-12));
    EXPECT_GE(sw.points.back().f, 1.3 * kF0 * (1 - 1e-12));
    EXPECT_EQ(sw.points.front().f, sw.fLo);
    EXPECT_EQ(sw.points.back().f, sw.fHi);
    if (sw.bw10.found && !sw.bw10.loOpen) {
      EXPECT_LT(sw.fLo, sw.bw10.fLo) << l.name;
    }
    if (sw.bw10.found && !sw.bw10.hiOpen) {
      EXPECT_GT(sw.fHi, sw.bw10.fHi) << l.name;
    }
    for (const SweepPoint& p : sw.points) {
      ASSERT_TRUE(std::isfinite(p.rl) && std::isfinite(p.vswr)) << l.name;
      EXPECT_GE(p.vswr, 1);
    }
  }
  // A conjugate match is perfect; the mismatched one is not.
  const auto ladders = sampleLadders();
  EXPECT_GT(sweepNetwork(ladders[1].rec.parts,
                         Termination::fromImpedance(ladders[1].rec.loadEntered, kF0),
                         Termination::fromImpedance(ladders[1].rec.devEntered, kF0), kF0)
                .rlAtF0,
            80);
}

// A tank across a matched line: source R, load R with L and C across it.
// With Q0 = R w C the loaded (working) Q is Q0 / 2, and the reflection
// -jBR/(2 + jBR) reaches |G| at a fractional bandwidth of
// |G| / (Qw sqrt(1 - |G|^2)): f0 / (3 Qw) at 10 dB, 0.1005 f0 / Qw at 20 dB.
TEST(Sweep, BandwidthsOfASingleTunedMatchFollowItsWorkingQ) {
  for (double Qw : {10.0, 20.0}) {
    const double R = 50, X = R / (2 * Qw);
    const std::vector<Part> parts{ind(Element::ShuntL, X, "L"), cap(Element::ShuntC, X, "Ct")};
    const Sweep sw = sweepNetwork(parts, Termination::fromImpedance({R, 0}, kF0),
                                  Termination::fromImpedance({R, 0}, kF0), kF0);
    ASSERT_TRUE(sw.bw10.found && sw.bw20.found);
    EXPECT_FALSE(sw.bw10.loOpen || sw.bw10.hiOpen);
    EXPECT_NEAR((sw.bw10.fHi - sw.bw10.fLo) / (kF0 / (3 * Qw)), 1, 0.02) << Qw;
    EXPECT_NEAR((sw.bw20.fHi - sw.bw20.fLo) / (0.1005 * kF0 / Qw), 1, 0.02) << Qw;
    EXPECT_LT(sw.bw10.fLo, kF0);
    EXPECT_GT(sw.bw10.fHi, kF0);
  }
}

TEST(Sweep, BandsReachingPastTheSweepOrMissedAtF0AreFlagged) {
  // No network between equal resistances: matched everywhere.
  const Sweep flat = sweepNetwork({}, Termination::fromImpedance({50, 0}, kF0),
                                  Termination::fromImpedance({50, 0}, kF0), kF0);
  EXPECT_TRUE(flat.bw10.found && flat.bw10.loOpen && flat.bw10.hiOpen);
  // 50 against 10 ohm: 3.5 dB, never 10 dB.
  const Sweep poor = sweepNetwork({}, Termination::fromImpedance({50, 0}, kF0),
                                  Termination::fromImpedance({10, 0}, kF0), kF0);
  EXPECT_FALSE(poor.bw10.found);
  EXPECT_NEAR(poor.rlAtF0, -20 * std::log10(40.0 / 60), 1e-9);
}

TEST(Sweep, UnloadedQsGiveTheInsertionLossOfTheLossyTank) {
  const double R = 50, X = 2.5, Qu = 100;
  std::vector<Part> parts{ind(Element::ShuntL, X, "L"), cap(Element::ShuntC, X, "Ct")};
  parts[0].Qu = Qu;
  const Sweep sw = sweepNetwork(parts, Termination::fromImpedance({R, 0}, kF0),
                                Termination::fromImpedance({R, 0}, kF0), kF0);
  ASSERT_TRUE(sw.lossy);
  // Second derivation: node voltage of a 1 V source through R into the
  // node admittance; the load takes |V|^2 / 2R of the available 1 / 8R.
  const Complex y = 1 / R + 1.0 / Complex(X / Qu, X) + Complex(0, 1 / X) + 1 / R;
  const Complex v = (1 / R) / y;
  const double gt = std::norm(v) / (2 * R) / (1 / (8 * R));
  EXPECT_NEAR(sw.insertionLossDb, -10 * std::log10(gt), 1e-9);
  EXPECT_GT(sw.insertionLossDb, 0.1);
  // The lossless one has none.
  parts[0].Qu = 0;
  EXPECT_FALSE(sweepNetwork(parts, Termination::fromImpedance({R, 0}, kF0),
                            Termination::fromImpedance({R, 0}, kF0), kF0)
                   .lossy);
}

TEST(SmithPath, RunsFromTheLoadAlongCirclesToTheConjugateOfTheDevice) {
  for (const NamedLadder& l : sampleLadders()) {
    const NetworkRecord& r = l.rec;
    const SmithPath path = smithPath(r.parts, r.loadEntered, r.devEntered, kF0);
    ASSERT_EQ(path.segments.size(), r.parts.size());
    EXPECT_NEAR(std::abs(path.segments.front().gamma.front() - gammaOf(r.loadEntered, 50)), 0,
                1e-9);
    const Complex end = path.segments.back().gamma.back();
    const Complex zIn = inputImpedance(r.parts, r.loadEntered, kF0, kF0);
    EXPECT_NEAR(std::abs(end - gammaOf(zIn, 50)), 0, 1e-9) << l.name;
    if (l.rec.network != 'b') {
      EXPECT_NEAR(std::abs(end - path.target), 0, 1e-9) << l.name;
    }
    // Series parts keep the resistance, shunt parts the conductance.
    for (std::size_t k = 0; k < r.parts.size(); ++k) {
      const auto& g = path.segments[k].gamma;
      for (const Complex& p : g) {
        const Complex z = (1.0 + p) / (1.0 - p), z0 = (1.0 + g.front()) / (1.0 - g.front());
        if (isShunt(r.parts[k].e.kind))
          EXPECT_NEAR((1.0 / z).real(), (1.0 / z0).real(), 1e-9) << l.name << " " << k;
        else
          EXPECT_NEAR(z.real(), z0.real(), 1e-9) << l.name << " " << k;
      }
    }
    // Consecutive segments join.
    for (std::size_t k = 1; k < path.segments.size(); ++k)
      EXPECT_NEAR(std::abs(path.segments[k].gamma.front() - path.segments[k - 1].gamma.back()), 0,
                  1e-9);
  }
}

}  // namespace
}  // namespace zv::report
