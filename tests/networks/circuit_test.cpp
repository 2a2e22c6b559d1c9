// Circuit-level checks: each synthesised network, laid out as a ladder and
// terminated by the load as entered, must present the conjugate of the
// device impedance (as entered) to the device, compensated loads and
// devices included.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "entry/impedance.h"
#include "networks/compensation_calc.h"
#include "networks/ladder.h"
#include "networks/network_c.h"
#include "networks/network_e.h"
#include "networks/network_roads.h"

namespace zv {
namespace {

using cd = std::complex<double>;

TEST(Ladder, EvaluatesSeriesAndShuntElementsInOrder) {
  const double f = 100e6, w = 2 * M_PI * f;
  const cd zl(50, -20);
  // Series 100 nH, then 20 pF across, then a 5 ohm series resistor with 3 nH.
  const std::vector<LadderElement> ladder = {{LadderElement::SeriesL, 100e-9},
                                             {LadderElement::ShuntC, 20e-12},
                                             {LadderElement::SeriesR, 5, 3e-9}};
  const cd a = zl + cd(0, w * 100e-9);
  const cd zc(0, -1 / (w * 20e-12));
  const cd expect = a * zc / (a + zc) + cd(5, w * 3e-9);
  EXPECT_NEAR(std::abs(inputImpedance(ladder, zl, f) - expect), 0, 1e-9);
  // A shunt inductor and a shunt resistor behave as parallel impedances.
  const cd p = inputImpedance({{LadderElement::ShuntL, 1e-7}, {LadderElement::ShuntR, 100}}, zl, f);
  const cd zL(0, w * 1e-7);
  const cd q = zl * zL / (zl + zL);
  EXPECT_NEAR(std::abs(p - q * 100.0 / (q + 100.0)), 0, 1e-9);
}

TEST(Ladder, DegenerateElementsAreTheirLimits) {
  const double f = 10e6;
  const cd zl(30, 40);
  const double inf = INFINITY;
  EXPECT_EQ(inputImpedance({{LadderElement::SeriesC, inf}}, zl, f), zl);
  EXPECT_EQ(inputImpedance({{LadderElement::ShuntC, 0}}, zl, f), zl);
  EXPECT_EQ(inputImpedance({{LadderElement::ShuntL, inf}}, zl, f), zl);
}

TEST(Ladder, StrayCorrectedCapacitorPresentsNominalValue) {
  const double w = 6.283185307e8, f = w / (2 * M_PI);
  const double Cnom = 33e-12, Ls = 4.7;  // nH
  const double Ccom = strayCorrected(Cnom, Ls, w);
  EXPECT_LT(Ccom, Cnom);
  EXPECT_EQ(strayCorrected(Cnom, 0, w), Cnom);
  const cd a = elementImpedance({LadderElement::SeriesC, Ccom, Ls * 1e-9}, w);
  const cd b = elementImpedance({LadderElement::SeriesC, Cnom, 0}, w);
  EXPECT_NEAR(std::abs(a - b) / std::abs(b), 0, 1e-12);
  // withStray turns every capacitor of a ladder into that form.
  const std::vector<LadderElement> plain = {{LadderElement::ShuntC, Cnom},
                                            {LadderElement::SeriesL, 50e-9},
                                            {LadderElement::SeriesC, 2 * Cnom}};
  const auto stray = withStray(plain, Ls, w);
  EXPECT_EQ(stray[1].strayH, 0);
  EXPECT_DOUBLE_EQ(stray[2].strayH, Ls * 1e-9);
  const cd zl(12, -7);
  EXPECT_NEAR(std::abs(inputImpedance(stray, zl, f) - inputImpedance(plain, zl, f)), 0, 1e-9);
}

// A port as typed: the entry adds 1e-06 ohm to a resistance and takes 1e-06
// ohm from a reactance.
struct Port {
  double R, X;
};

struct Case {
  const char* name;
  char net;  // 'a'..'e', '1' (W, device larger), '2' (W, device smaller)
  Port load, dev;
  bool useC3 = false;
  double fMHz = 100;
  double Q = 0;        // 0: a little above the minimum
  double CtPf = 0;     // network C: typed tuning capacitance
  double strayNh = 0;  // of the network's capacitors
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Designed {
  std::vector<LadderElement> ladder;  // the whole ladder, C4 and C3 included
  bool c4 = false;
  bool possible = true;
  int path = -1;  // network C: 0 plain, 1 design Q; network W: the variant
};

struct Entered {
  double loadRs, loadXs, loadRp, loadXp, devRs, devXs, devRp, devXp, omega;
};

Entered enter(const Case& c) {
  Entered e{};
  e.loadRs = c.load.R + 1e-06;
  e.loadXs = c.load.X - 1e-06;
  seriesToParallel(e.loadRs, e.loadXs, e.loadRp, e.loadXp);
  e.devRs = c.dev.R + 1e-06;
  e.devXs = c.dev.X - 1e-06;
  seriesToParallel(e.devRs, e.devXs, e.devRp, e.devXp);
  e.omega = 6.283185307 * c.fMHz * 1e6;
  return e;
}

Designed designed(const Road& r) { return {roadLadder(r), r.load.useC4, r.built}; }

// Runs the network's road with the answers a user would give: a working Q
// a little above the least one the road allows (first asked of the road
// with no Q, which it refuses), and strays of 0, 3.3 and 4.7 nH on the
// network's capacitors, C3 and C4.
Designed design(const Case& c) {
  const Entered e = enter(c);
  const RoadPorts ports = roadPorts(e.omega, {e.loadRs, e.loadXs, e.loadRp, e.loadXp},
                                    {e.devRs, e.devXs, e.devRp, e.devXp});
  RoadAnswers in;
  in.wantC3 = c.useC3;
  in.CtPf = c.CtPf;
  in.LstrayNh = c.strayNh;
  in.LstrayC3Nh = 3.3;
  in.LstrayC4Nh = 4.7;
  const char net = c.net == '1' || c.net == '2' ? 'w' : c.net;
  const Road unanswered = designRoad(net, ports, in);
  double least = net == 'c' ? unanswered.c.minDesignQ : unanswered.Qm;
  if (net == 'e') least = std::max(least, networkEMinimumQ(e.loadRp, e.devRp, e.devXp));
  in.workingQ = c.Q > 0 ? c.Q : least + 1.3;
  const Road r = designRoad(net, ports, in);
  Designed d = designed(r);
  if (net == 'c') d.path = r.c.designQPath ? 1 : 0;
  if (net == 'w') d.path = r.ladder.variant;
  return d;
}

class MatchTable : public ::testing::TestWithParam<Case> {};

TEST_P(MatchTable, LadderPresentsConjugateOfDevice) {
  const Case& c = GetParam();
  const Entered e = enter(c);
  const Designed d = design(c);
  const double f = e.omega / (2 * M_PI);
  const cd zLoad(e.loadRs, e.loadXs), zDev(e.devRs, e.devXs);
  ASSERT_FALSE(d.ladder.empty());
  const cd zIn = inputImpedance(d.ladder, zLoad, f);
  const double gamma = std::abs(matchReflection(zIn, zDev));
  // With C4 or C3 too: the compensated port is computed as the resistance
  // it is, not with the markers that stand for its missing reactance.
  EXPECT_LT(gamma, 1e-9) << c.name << " zIn=" << zIn << " zDev=" << zDev;
  EXPECT_TRUE(std::isfinite(gamma));
}

// Loads and devices: resistive, capacitive and inductive of each.
constexpr Port kLoadR{50, 0}, kLoadC{30, -40}, kLoadL{30, 40};
constexpr Port kLowR{8, 0}, kLowC{8, -12}, kLowL{8, 12};
constexpr Port kHighR{200, 0}, kHighC{150, -200}, kHighL{150, 200};

const Case kCases[] = {
    {"A_RR", 'a', kLoadR, kLowR},
    {"A_CC", 'a', kLoadC, kLowC},
    {"A_LL_C3_C4", 'a', kLoadL, kLowL, true},
    {"A_LL_noC3", 'a', kLoadL, kLowL, false},
    {"A_CL_C3", 'a', kLoadC, kLowL, true, 30, 4},
    {"B_RR", 'b', kLoadR, kLowR},
    {"B_CL_C3", 'b', kLoadC, kLowL, true},
    {"B_LC", 'b', kLoadL, kLowC},
    {"B_LL_noC3", 'b', kLoadL, kLowL},
    {"B_issue_reactive_load", 'b', {104.258, 135.124}, {36.751, 0}, false, 100, 3},
    {"C_plain_RR", 'c', kLoadR, kHighR, false, 100, 0, 10},
    {"C_plain_CC", 'c', kLoadC, kHighC, false, 100, 0, 1},
    {"C_plain_LL_C4", 'c', kLoadL, kHighL, false, 100, 0, 8},
    {"C_designQ_RR", 'c', kLoadR, kHighR, false, 100, 0, 100},
    {"C_designQ_CC", 'c', kLoadC, kHighC, false, 100, 0, 100},
    {"C_designQ_LL_C4", 'c', kLoadL, kHighL, false, 100, 0, 100},
    {"C_designQ_issue", 'c', {125.697, -141.508}, {99.695, 209.7}, false, 1289.9, 0, 10},
    {"D_RR", 'd', kLoadR, kHighR},
    {"D_CC", 'd', kLoadC, kHighC},
    {"D_LL", 'd', kLoadL, kHighL},
    {"E_RR", 'e', kLoadR, kHighR},
    {"E_CC", 'e', kLoadC, kHighC},
    {"E_LC", 'e', kLoadL, kHighC},
    {"E_RL_negativeCt", 'e', kLoadR, kHighL},
    {"W1_RR", '1', kLoadR, kHighR},
    {"W1_CC", '1', kLoadC, kHighC},
    {"W1_LL_C4", '1', kLoadL, kHighL},
    {"W1_issue_reactive_device", '1', kLoadR, {297.579, -704.665}, false, 154.64},
    {"W2_RR", '2', kLoadR, kLowR},
    {"W2_CC", '2', kLoadC, kLowC},
    {"W2_LL_C3", '2', kLoadL, kLowL, true},
    {"W2_LL_noC3", '2', kLoadL, kLowL, false},
    {"W2_CL_C3_stays_second", '2', kLoadC, kLowL, true},
    {"W2_C3_falls_back_to_first", '2', kLoadR, {20, 40}, true},
    // Stray inductance on the network's capacitors: the corrected values
    // must present the same match.
    {"A_LL_C3_C4_strays", 'a', kLoadL, kLowL, true, 100, 0, 0, 2.2},
    {"B_CL_C3_strays", 'b', kLoadC, kLowL, true, 100, 0, 0, 6.8},
    {"C_designQ_LL_C4_strays", 'c', kLoadL, kHighL, false, 100, 0, 100, 1.5},
    {"D_CC_strays", 'd', kLoadC, kHighC, false, 100, 0, 0, 3.9},
    {"E_CC_strays", 'e', kLoadC, kHighC, false, 100, 0, 0, 2.7},
    {"W1_LL_C4_strays", '1', kLoadL, kHighL, false, 100, 0, 0, 1.0},
    {"W2_LL_C3_strays", '2', kLoadL, kLowL, true, 100, 0, 0, 4.7},
};

INSTANTIATE_TEST_SUITE_P(Networks, MatchTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           return std::string(p.param.name);
                         });

TEST(MatchTable, CasesTakeTheIntendedPaths) {
  auto path = [](const char* name) {
    for (const Case& c : kCases)
      if (std::string(c.name) == name) return design(c).path;
    return -2;
  };
  EXPECT_EQ(path("C_plain_RR"), 0);
  EXPECT_EQ(path("C_plain_CC"), 0);
  EXPECT_EQ(path("C_plain_LL_C4"), 0);
  EXPECT_EQ(path("C_designQ_RR"), 1);
  EXPECT_EQ(path("C_designQ_CC"), 1);
  EXPECT_EQ(path("C_designQ_LL_C4"), 1);
  EXPECT_EQ(path("C_designQ_issue"), 1);
  EXPECT_EQ(path("W2_CL_C3_stays_second"), 2);
  EXPECT_EQ(path("W2_C3_falls_back_to_first"), 1);
  EXPECT_EQ(path("W2_LL_noC3"), 2);
}

TEST(NetworkE, ImpossibleWhereTheOldRootHidIt) {
  // m3 < 0: no L-section exists; the design must say so.
  Case c{"E_issue", 'e', {171.557, 0}, {190.216, -384.217}, false, 14.9924, 3.24};
  const Entered e = enter(c);
  const NetworkEResult r = computeNetworkE({e.loadRp, e.loadXp, e.devRp, e.devXp, 3.24}, e.omega);
  EXPECT_LT(r.m3, 0);
  EXPECT_FALSE(r.possible);
  // Above the proposed minimum it exists and matches.
  const double qmin = networkEMinimumQ(e.loadRp, e.devRp, e.devXp);
  EXPECT_NEAR(qmin, e.devRp / std::fabs(e.devXp) + std::sqrt(e.devRp / e.loadRp - 1), 1e-12);
  EXPECT_LT(computeNetworkE({e.loadRp, e.loadXp, e.devRp, e.devXp, qmin * 0.999}, e.omega).m3, 0);
  EXPECT_TRUE(
      computeNetworkE({e.loadRp, e.loadXp, e.devRp, e.devXp, qmin * 1.001}, e.omega).possible);
  EXPECT_TRUE(design(c).possible == false);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(NetworkC, NoSolutionWhenTheLoadsSeriesResistanceExceedsRp) {
  // Only reachable with a load whose two forms disagree (as negative
  // resistances can make them); the step reports it instead of a root of a
  // negative number.
  const double w = 6.283185307e8;
  NetworkCInput in{50, 0, 500, -1e9, 200, -1e9, 100e-12, 0};
  const NetworkCResult figures = computeNetworkC(in, w);
  ASSERT_TRUE(figures.designQPath);
  EXPECT_FALSE(figures.computed);
  in.designQ = 20;
  const NetworkCResult r = computeNetworkC(in, w);
  EXPECT_TRUE(r.noSolution);
  EXPECT_FALSE(r.computed);
}

}  // namespace
}  // namespace zv
