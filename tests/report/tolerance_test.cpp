// The builds of a network within its tolerances: the Monte-Carlo yields
// against the exact share of the tolerance square, computed here with the
// L-section's own formula; a one-part case whose share is an interval;
// the sensitivity against finite differences; the same seed, the same page.
#include "report/tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "batch_run.h"
#include "json_reader.h"
#include "report/built_circuit.h"
#include "report/design_report.h"
#include "report/json_record.h"
#include "resonators/air_coil.h"
#include "screen/format.h"

namespace zv::report {
namespace {

using C = std::complex<double>;

// The L-section at 900 MHz from 10 ohm to 50 ohm, Q 2: series L on the
// load, shunt C on the 50 ohm side.
constexpr double kF = 900e6;
constexpr double kW = 2 * M_PI * kF;

// Its return loss, written out: the shunt C across the series L and the
// 10 ohm load, seen from the 50 ohm device.
double lSectionRl(double L, double Cap) {
  const C zIn = 1.0 / (C(0, kW * Cap) + 1.0 / C(10, kW * L));
  return -20 * std::log10(std::abs((zIn - 50.0) / (zIn + 50.0)));
}

// The share of the square (each part uniform within +-t) that reaches each
// limit, by the midpoint rule on a fine grid.
std::vector<double> exactShares(double L0, double C0, double tL, double tC,
                                const std::vector<double>& limits) {
  constexpr int M = 1500;
  std::vector<double> pass(limits.size(), 0);
  for (int i = 0; i < M; ++i) {
    const double L = L0 * (1 + tL * (2 * (i + 0.5) / M - 1));
    for (int j = 0; j < M; ++j) {
      const double rl = lSectionRl(L, C0 * (1 + tC * (2 * (j + 0.5) / M - 1)));
      for (std::size_t k = 0; k < limits.size(); ++k) pass[k] += rl >= limits[k];
    }
  }
  for (double& p : pass) p /= double(M) * M;
  return pass;
}

struct LSection {
  std::vector<Part> parts;
  std::vector<VariedPart> varied;
  Termination load = Termination::fromImpedance({10, 0}, kF);
  Termination device = Termination::fromImpedance({50, 0}, kF);
};

LSection lSection(double L0, double C0, double t) {
  LSection s;
  s.parts = {{"L", {Element::SeriesL, L0, 0}}, {"Ct", {Element::ShuntC, C0, 0}}};
  s.varied = {{0, "L", false, L0, L0 * (1 - t), L0 * (1 + t), {}},
              {1, "Ct", true, C0, C0 * (1 - t), C0 * (1 + t), {}}};
  return s;
}

// The Monte-Carlo share lies within 4 standard errors of the exact one (a
// share of 1 is met exactly).
void expectWithin4Se(const YieldFigure& y, double exact) {
  const double se = std::sqrt(exact * (1 - exact) / kToleranceTrials);
  EXPECT_NEAR(y.atF0, exact, 4 * se + 1e-12) << "limit " << y.limitDb;
  EXPECT_LT(y.atF0Se, 0.005);
}

TEST(Tolerance, TheLSectionsSharesAreTheExactOnesOfTheToleranceSquare) {
  // The exact shares: the design's own parts and the E24 parts, at 20, 25
  // and 30 dB.
  struct Case {
    double L, C;
    double at20, at25, at30;
  } cases[] = {{3.5368e-9, 7.0736e-12, 1.0, 0.8553, 0.3931},
               {3.6e-9, 6.8e-12, 0.9964, 0.6761, 0.2603}};
  for (const Case& c : cases) {
    const std::vector<double> exact = exactShares(c.L, c.C, 0.05, 0.05, {20, 25, 30, 10, 15});
    EXPECT_NEAR(exact[0], c.at20, 6e-5);
    EXPECT_NEAR(exact[1], c.at25, 6e-5);
    EXPECT_NEAR(exact[2], c.at30, 6e-5);
    const LSection s = lSection(c.L, c.C, 0.05);
    const ToleranceSection t = toleranceAnalysis(s.parts, s.varied, s.load, s.device, kF);
    ASSERT_EQ(t.yields.size(), 3u);
    EXPECT_EQ(t.trials, kToleranceTrials);
    expectWithin4Se(t.yields[0], exact[3]);  // 10 dB
    expectWithin4Se(t.yields[1], exact[4]);  // 15 dB
    expectWithin4Se(t.yields[2], exact[0]);  // 20 dB
    // The histogram holds every build.
    int total = 0;
    for (int n : t.histogram.counts) total += n;
    EXPECT_EQ(total, kToleranceTrials);
  }
  // The corners of the design's parts: both +5 %, both -5 %.
  EXPECT_NEAR(lSectionRl(3.5368e-9 * 1.05, 7.0736e-12 * 1.05), 20.79, 0.005);
  EXPECT_NEAR(lSectionRl(3.5368e-9 * 0.95, 7.0736e-12 * 0.95), 21.22, 0.005);
  const LSection s = lSection(3.5368e-9, 7.0736e-12, 0.05);
  const ToleranceSection t = toleranceAnalysis(s.parts, s.varied, s.load, s.device, kF);
  EXPECT_NEAR(t.cornerPlusDb, 20.79, 0.005);
  EXPECT_NEAR(t.cornerMinusDb, 21.22, 0.005);
}

TEST(Tolerance, OnePartsShareIsTheIntervalOfItsValuesThatMatch) {
  // 50 ohm, a series C of 500 ohm, and a device that it matches exactly:
  // |Gamma| = |D| / sqrt(100^2 + D^2) with D = X0 (1 - C0 / C), so the
  // builds that reach g are those with C0 / (1 + r) <= C <= C0 / (1 - r),
  // r = 100 g / (X0 sqrt(1 - g^2)).
  const double f0 = 100e6, w = 2 * M_PI * f0, X0 = 500, C0 = 1 / (w * X0), t = 0.05;
  const std::vector<Part> parts{{"Cc", {Element::SeriesC, C0, 0}}};
  const std::vector<VariedPart> varied{{0, "Cc", true, C0, C0 * (1 - t), C0 * (1 + t), {}}};
  const Termination load = Termination::fromImpedance({50, 0}, f0);
  const Termination device = Termination::fromImpedance({50, X0}, f0);
  const ToleranceSection s = toleranceAnalysis(parts, varied, load, device, f0);
  for (const YieldFigure& y : s.yields) {
    const double g = std::pow(10.0, -y.limitDb / 20), r = 100 * g / (X0 * std::sqrt(1 - g * g));
    const double lo = std::max(C0 / (1 + r), C0 * (1 - t)),
                 hi = std::min(C0 / (1 - r), C0 * (1 + t));
    const double exact = std::clamp((hi - lo) / (2 * t * C0), 0.0, 1.0);
    expectWithin4Se(y, exact);
  }
  // The corners by the same formula.
  auto rl = [&](double Cap) {
    const double D = X0 * (1 - C0 / Cap);
    return -20 * std::log10(std::fabs(D) / std::hypot(100, D));
  };
  EXPECT_NEAR(s.cornerPlusDb, rl(C0 * 1.05), 1e-9);
  EXPECT_NEAR(s.cornerMinusDb, rl(C0 * 0.95), 1e-9);
  // Made adjustable, the only part is set to its own value in every build.
  ASSERT_TRUE(s.trimmer);
  EXPECT_EQ(s.trimmer->unit, "pF");
  EXPECT_NEAR(s.trimmer->from, C0 * 1e12, 1e-9);
  EXPECT_NEAR(s.trimmer->to, C0 * 1e12, 1e-9);
}

TEST(Tolerance, SensitivityIsTheFiniteDifferenceAndRankedByItsSize) {
  const LSection s = lSection(3.6e-9, 6.8e-12, 0.05);
  const ToleranceSection t = toleranceAnalysis(s.parts, s.varied, s.load, s.device, kF);
  // Finite differences of 0.01 % about the E24 parts, per percent.
  const double h = 1e-4;
  const double dL =
      (lSectionRl(3.6e-9 * (1 + h), 6.8e-12) - lSectionRl(3.6e-9 * (1 - h), 6.8e-12)) / (200 * h);
  const double dC =
      (lSectionRl(3.6e-9, 6.8e-12 * (1 + h)) - lSectionRl(3.6e-9, 6.8e-12 * (1 - h))) / (200 * h);
  ASSERT_EQ(t.sensitivity.size(), 2u);
  const bool lFirst = std::fabs(dL) > std::fabs(dC);
  EXPECT_EQ(t.sensitivity[0].name, lFirst ? "L" : "Ct");
  EXPECT_EQ(t.sensitivity[1].name, lFirst ? "Ct" : "L");
  EXPECT_NEAR(t.sensitivity[0].dbPerPercent, lFirst ? dL : dC, 0.002 * std::fabs(lFirst ? dL : dC));
  EXPECT_NEAR(t.sensitivity[1].dbPerPercent, lFirst ? dC : dL, 0.002 * std::fabs(lFirst ? dC : dL));
  EXPECT_NEAR(t.nominalDb, lSectionRl(3.6e-9, 6.8e-12), 1e-9);
}

TEST(Tolerance, TheTrimmerRangeBringsTheBuildsBack) {
  // The E24 L-section: whichever part is made adjustable, a setting within
  // the range found brings 99 % of the builds (the other part drawn) to
  // 20 dB; checked here on a grid of the other part with the formula.
  const LSection s = lSection(3.6e-9, 6.8e-12, 0.05);
  const ToleranceSection t = toleranceAnalysis(s.parts, s.varied, s.load, s.device, kF);
  ASSERT_TRUE(t.trimmer);
  const Trimmer& tr = *t.trimmer;
  ASSERT_TRUE(tr.name == "L" || tr.name == "Ct") << tr.name;
  const bool cap = tr.name == "Ct";
  EXPECT_EQ(tr.unit, cap ? "pF" : "nH");
  EXPECT_LE(tr.from, tr.to);
  constexpr int M = 2000, S = 400;
  int back = 0;
  for (int i = 0; i < M; ++i) {
    const double other = 1 + 0.05 * (2 * (i + 0.5) / M - 1);
    bool ok = false;
    for (int j = 0; j <= S && !ok; ++j) {
      const double set = tr.from + (tr.to - tr.from) * j / S;
      ok = cap ? lSectionRl(3.6e-9 * other, set * 1e-12) >= 20 - 1e-6
               : lSectionRl(set * 1e-9, 6.8e-12 * other) >= 20 - 1e-6;
    }
    back += ok;
  }
  EXPECT_GE(back, 0.985 * M);
}

TEST(Tolerance, ACoilsTurnsGiveTheInductanceItWasWoundFor) {
  // The coil model the builds take is the one the coil was solved with:
  // its solved turns give the inductance asked for, and the turns back.
  for (const double L : {50e-9, 124.1e-9, 2.2e-6}) {
    const AirCoilWinding w = windAirCoil(L, 10, 20, 500, 50);
    ASSERT_TRUE(w.defined());
    const CoilTurns coil{w.n, 10e-3, 20e-3, w.pitch * kSpacedWirePerPitch * 1e-3};
    EXPECT_NEAR(coil.inductance(w.n), L, 1e-6 * L);
    EXPECT_NEAR(coil.turnsFor(L), w.n, 1e-6 * w.n);
    EXPECT_LT(coil.inductance(w.n - 0.05), L);
    EXPECT_GT(coil.inductance(w.n + 0.05), L);
  }
}

// Across a band: the share of the square whose worst return loss on the
// band's 21 frequencies (edges included) reaches each limit, computed here
// with the L-section's own formula; a centred band holds f0 on its grid, so
// no build does better across it than at f0; a band shrunk onto f0 gives
// the yields at f0.
TEST(Tolerance, TheBandsYieldIsTheExactShareOfTheSquareAcrossTheBand) {
  const double f1 = 860e6, f2 = 940e6;
  auto worstRl = [&](double L, double Cap) {
    double worst = INFINITY;
    for (int k = 0; k < kBandYieldPoints; ++k) {
      const double w = 2 * M_PI * (f1 + (f2 - f1) * k / (kBandYieldPoints - 1));
      const C zIn = 1.0 / (C(0, w * Cap) + 1.0 / C(10, w * L));
      worst = std::min(worst, -20 * std::log10(std::abs((zIn - 50.0) / (zIn + 50.0))));
    }
    return worst;
  };
  constexpr int M = 500;
  const double L0 = 3.5368e-9, C0 = 7.0736e-12, tol = 0.05;
  std::vector<double> exact(3, 0);
  for (int i = 0; i < M; ++i)
    for (int j = 0; j < M; ++j) {
      const double rl = worstRl(L0 * (1 + tol * (2 * (i + 0.5) / M - 1)),
                                C0 * (1 + tol * (2 * (j + 0.5) / M - 1)));
      for (std::size_t k = 0; k < 3; ++k) exact[k] += rl >= kYieldLimitsDb[k];
    }
  for (double& p : exact) p /= double(M) * M;
  // Between all and none, so that the comparison means something.
  EXPECT_GT(exact[2], 0.05);
  EXPECT_LT(exact[2], 0.95);
  const LSection s = lSection(L0, C0, tol);
  ToleranceRun run;
  run.bandLo = f1;
  run.bandHi = f2;
  const ToleranceSection t = toleranceAnalysis(s.parts, s.varied, s.load, s.device, kF, run);
  EXPECT_EQ(t.bandPoints, kBandYieldPoints);
  ASSERT_EQ(t.yields.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const YieldFigure& y = t.yields[k];
    ASSERT_TRUE(y.band && y.bandSe);
    const double se = std::sqrt(exact[k] * (1 - exact[k]) / kToleranceTrials);
    // The midpoint rule's own error along the boundary is below 0.1 %.
    EXPECT_NEAR(*y.band, exact[k], 4 * se + 1e-3) << y.limitDb;
    EXPECT_NEAR(*y.bandSe, std::sqrt(*y.band * (1 - *y.band) / kToleranceTrials), 1e-12);
    EXPECT_LE(*y.band, y.atF0) << y.limitDb;
  }
  // The same builds at f0 as without a band.
  const ToleranceSection plain = toleranceAnalysis(s.parts, s.varied, s.load, s.device, kF);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(t.yields[k].atF0, plain.yields[k].atF0);
    EXPECT_FALSE(plain.yields[k].band);
  }
  run.bandLo = kF * (1 - 1e-9);
  run.bandHi = kF * (1 + 1e-9);
  const ToleranceSection narrow = toleranceAnalysis(s.parts, s.varied, s.load, s.device, kF, run);
  for (const YieldFigure& y : narrow.yields) EXPECT_NEAR(*y.band, y.atF0, 2.0 / kToleranceTrials);
}

// A design record of the E24 L-section as a network's print-screen has it.
NetworkRecord lSectionRecord() {
  NetworkRecord r;
  r.network = 'b';
  r.f0 = r.fTyped = kF;
  r.loadEntered = r.loadUsed = {10, 0};
  r.devEntered = r.devUsed = {50, 0};
  r.parts = {{"L", {Element::SeriesL, 3.5368e-9, 0}}, {"Ct", {Element::ShuntC, 7.0736e-12, 0}}};
  r.workingQ = 2;
  r.Qm = 2;
  return r;
}

TEST(Tolerance, TheSameSeedGivesTheSamePageAndThePageAndRecordAgree) {
  ReportInput in;
  in.network = lSectionRecord();
  const std::string a = reportHtml(buildReport(in), "t", "");
  const std::string b = reportHtml(buildReport(in), "t", "");
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("seed " + std::to_string(kToleranceSeed)), std::string::npos);
  const BuiltReport r = buildReport(in);
  const ToleranceSection& t = r.network->tolerance;
  // The parts at their E24 values, the bought inductor within 2 %: the
  // exact shares of that rectangle.
  const std::vector<double> exact = exactShares(3.6e-9, 6.8e-12, 0.02, 0.05, {10, 15, 20});
  for (std::size_t k = 0; k < 3; ++k) expectWithin4Se(t.yields[k], exact[k]);
  EXPECT_NE(a.find(fixed(100 * t.yields[2].atF0, 0, 2) + " %"), std::string::npos);
  const std::string json = designRecordJson(r, "t");
  EXPECT_NE(json.find("\"tolerance\": {\"seed\": " + std::to_string(kToleranceSeed)),
            std::string::npos);
  EXPECT_NE(json.find("\"band\": null, \"band_se\": null"), std::string::npos);
  // A wider tolerance lowers the yield.
  in.network->tolerancePercent = 10;
  const BuiltReport wide = buildReport(in);
  EXPECT_LT(wide.network->tolerance.yields[2].atF0, t.yields[2].atF0);
  EXPECT_EQ(wide.network->tolerance.parts[1].hi, 6.8e-12 * 1.1);
  EXPECT_EQ(wide.network->tolerance.parts[0].hi, 3.6e-9 * 1.02);  // a bought inductor: 2 %
}

// Network A realised as an air-core coil, printed with the capacitors at
// 2 %: the page and the record carry the same section, every figure a
// number; the coil varies as its shown turns +- 0.05 turn give, a range
// that holds the inductance the design asked for.
TEST(Tolerance, ThePrintScreensPageAndRecordCarryTheSameSection) {
  const zv::test::BatchRun r =
      zv::test::runIn(" 100\nload\nzs30\n40\nnndut\nzs8\n12\nnay1.5\n3\n2\n4\nnc10\n20\n500\n\x10",
                      "tol", {}, "--tolerance 2");
  ASSERT_TRUE(r.files.count(".json") && r.files.count(".html")) << r.err;
  const std::string& page = r.files.at(".html");
  const zv::test::Json j = zv::test::JsonReader(r.files.at(".json")).parse();
  const zv::test::Json& t = j["tolerance"];
  EXPECT_EQ(t["seed"].n, double(kToleranceSeed));
  EXPECT_EQ(t["trials"].n, double(kToleranceTrials));
  EXPECT_EQ(t["capacitor_percent"].n, 2);
  EXPECT_NE(page.find("within &plusmn; 2 % of its value"), std::string::npos);
  EXPECT_NE(page.find("seed " + std::to_string(kToleranceSeed)), std::string::npos);
  EXPECT_NE(page.find("aria-label=\"Histogram of the return loss at f0"), std::string::npos);
  // Each yield on the page as the record has it, a share with its error.
  ASSERT_EQ(t["yield"].a.size(), 3u);
  for (const zv::test::Json& y : t["yield"].a) {
    ASSERT_EQ(y["at_f0"].kind, zv::test::Json::Number);
    EXPECT_GE(y["at_f0"].n, 0);
    EXPECT_LE(y["at_f0"].n, 1);
    EXPECT_LT(y["at_f0_se"].n, 0.005);
    EXPECT_EQ(y["band"].kind, zv::test::Json::Null);
    EXPECT_NE(page.find("<tr><td>&ge; " + fixed(y["limit_db"].n, 0, 0) + " dB</td><td>" +
                        fixed(100 * y["at_f0"].n, 0, 2) + " %</td><td>" +
                        fixed(100 * y["at_f0_se"].n, 0, 2) + " %</td></tr>"),
              std::string::npos)
        << y["limit_db"].n;
  }
  for (const char* key : {"plus_db", "minus_db"})
    EXPECT_EQ(t["corners"][key].kind, zv::test::Json::Number) << key;
  // The sensitivity of every part, the largest first, as on the page.
  const auto& sens = t["sensitivity"].a;
  ASSERT_EQ(sens.size(), 5u);  // C4, Cc, Ct, L, C3
  std::size_t at = 0;
  for (std::size_t k = 0; k < sens.size(); ++k) {
    if (k) {
      EXPECT_GE(std::fabs(sens[k - 1]["db_per_percent"].n), std::fabs(sens[k]["db_per_percent"].n));
    }
    at = page.find("<td><b>" + sens[k]["name"].s + "</b></td><td>" +
                       fixed(sens[k]["db_per_percent"].n, 0, 2) + " dB</td>",
                   at);
    EXPECT_NE(at, std::string::npos) << sens[k]["name"].s;
  }
  // The coil: its shown turns, the range they give, the design's L inside.
  ASSERT_EQ(t["coil_range_h"].a.size(), 1u);
  const zv::test::Json& coil = t["coil_range_h"].a[0];
  EXPECT_EQ(coil["name"].s, "L");
  EXPECT_EQ(coil["turns"].n, 4.9);
  EXPECT_NE(r.out.find("Turns Num. n= 4.9"), std::string::npos);
  double designL = 0;
  for (const zv::test::Json& e : j["elements"].a)
    if (e["name"].s == "L") designL = e["fitted_value"].n;
  EXPECT_LT(coil["from"].n, designL);
  EXPECT_GT(coil["to"].n, designL);
  EXPECT_LT(coil["from"].n, coil["value"].n);
  EXPECT_GT(coil["to"].n, coil["value"].n);
  // A trimmer in its unit, its range on the page.
  if (t["trimmer"].kind == zv::test::Json::Object) {
    const zv::test::Json& tr = t["trimmer"];
    EXPECT_LE(tr["from"].n, tr["to"].n);
    EXPECT_NE(page.find("Made adjustable, <b>" + tr["name"].s + "</b>"), std::string::npos);
    EXPECT_NE(page.find(" " + tr["unit"].s + "</b> gives 20 dB"), std::string::npos);
  }
}

}  // namespace
}  // namespace zv::report
