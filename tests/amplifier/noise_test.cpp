// Noise figure at a source reflection and the circles of constant noise
// figure, against the admittance form of the noise equation.
#include "amplifier/noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

using C = std::complex<double>;

// F = Fmin + (Rn / Gs) |Ys - Yopt|^2 with the admittances of the source and
// of the optimum source on 50 ohm: the same physics written another way.
double admittanceFormDb(const NoiseParams& n, C gammaS) {
  auto y = [](C g) { return (1.0 - g) / (1.0 + g) / 50.0; };
  const C ys = y(gammaS), yopt = y(n.gammaOpt);
  const double F = std::pow(10.0, n.nfminDb / 10) + n.rnOhm / ys.real() * std::norm(ys - yopt);
  return 10 * std::log10(F);
}

const NoiseParams kDevices[] = {
    {0.9, std::polar(0.45, 50 / 57.29577951), 11},
    {0.35, std::polar(0.7, -120 / 57.29577951), 4.2},
    {2.5, C(0, 0), 50},
    {1.2, std::polar(0.95, 170 / 57.29577951), 30},
};

TEST(Noise, FigureAtASourceAgreesWithTheAdmittanceForm) {
  const C sources[] = {C(0, 0), std::polar(0.3, 0.5), std::polar(0.9, -2.0), C(-0.5, 0.5),
                       std::polar(0.999, 3.0)};
  for (const NoiseParams& n : kDevices)
    for (C gs : sources) {
      double nf = -1;
      ASSERT_TRUE(noiseFigureDb(n, gs, nf));
      EXPECT_NEAR(nf, admittanceFormDb(n, gs), 1e-9) << n.nfminDb << " " << gs;
    }
  // At Gamma_opt the figure is NFmin; outside the unit circle there is none.
  double nf = -1;
  ASSERT_TRUE(noiseFigureDb(kDevices[0], kDevices[0].gammaOpt, nf));
  EXPECT_NEAR(nf, 0.9, 1e-12);
  nf = -1;
  EXPECT_FALSE(noiseFigureDb(kDevices[0], C(1, 0), nf));
  EXPECT_FALSE(noiseFigureDb(kDevices[0], C(0, 1.5), nf));
  EXPECT_EQ(nf, -1);
}

// Every point of a circle has the circle's noise figure, the circles lie in
// the unit circle, and a figure below NFmin has none.
TEST(Noise, CirclesPassThroughSourcesOfTheirFigure) {
  for (const NoiseParams& n : kDevices)
    for (double step : {0.25, 0.5, 1.0, 2.0}) {
      NoiseCircle c;
      ASSERT_TRUE(noiseCircle(n, n.nfminDb + step, c));
      EXPECT_LT(std::abs(c.centre) + c.radius, 1 + 1e-12);
      for (int k = 0; k < 12; ++k) {
        const C gs = c.centre + std::polar(c.radius, k * 0.5235987756);
        EXPECT_NEAR(admittanceFormDb(n, gs), n.nfminDb + step, 1e-9) << step << " " << k;
      }
    }
  NoiseCircle c;
  ASSERT_TRUE(noiseCircle(kDevices[0], 0.9, c));
  EXPECT_NEAR(std::abs(c.centre - kDevices[0].gammaOpt), 0, 1e-15);
  EXPECT_EQ(c.radius, 0);
  EXPECT_FALSE(noiseCircle(kDevices[0], 0.8, c));
  EXPECT_FALSE(noiseCircle({1, C(0.2, 0), 0}, 2, c));
}

// However small the noise resistance (normalised down to 1e-300, and the
// smallest double, where N overflows), the circles stay finite and agree
// with the circle computed in long double, where N^2 does not overflow;
// they tend to the unit circle around the centre of the chart.
TEST(Noise, CirclesStayFiniteForAnyNoiseResistance) {
  for (const NoiseParams& d : kDevices)
    for (double rn : {1.0, 1e-3, 1e-50, 1e-155, 1e-160, 1e-300, 4.9e-324})
      for (double step : {0.25, 2.0}) {
        NoiseParams n = d;
        n.rnOhm = rn * 50;
        NoiseCircle c;
        ASSERT_TRUE(noiseCircle(n, n.nfminDb + step, c)) << rn;
        ASSERT_TRUE(std::isfinite(c.radius) && std::isfinite(std::abs(c.centre))) << rn;
        EXPECT_LT(std::abs(c.centre) + c.radius, 1 + 1e-12) << rn;
        using L = long double;
        const L dF = std::pow(10.0L, L(n.nfminDb + step) / 10) - std::pow(10.0L, L(n.nfminDb) / 10);
        const L N = dF * L(std::norm(1.0 + n.gammaOpt)) / (4 * L(n.rnOhm) / 50);
        const L radius = std::sqrt(N * (N + 1 - L(std::norm(n.gammaOpt)))) / (1 + N);
        EXPECT_NEAR(c.radius, static_cast<double>(radius), 1e-12) << rn;
        EXPECT_NEAR(std::abs(c.centre), static_cast<double>(L(std::abs(n.gammaOpt)) / (1 + N)),
                    1e-12)
            << rn;
      }
}

}  // namespace
}  // namespace zv
