// The road interface as a caller without a screen meets it: the order in
// which a road asks and reports, its refusals, another pass from the ports
// as given, and the networks that cannot be built.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <deque>
#include <string>
#include <vector>

#include "networks/ladder.h"
#include "networks/network_roads.h"

namespace zv {
namespace {

// Answers from a queue (numbers and yes/no alike), every question and report
// written down in order.
class Recorder : public RoadDialogue {
 public:
  explicit Recorder(std::deque<double> answers) : answers_(std::move(answers)) {}
  bool wantC3(const Road&) override { return next("wantC3") != 0; }
  double workingQ(const Road&, double) override { return next("workingQ"); }
  double tuningCtPf(const Road&, double, bool) override { return next("Ct"); }
  double designQ(const Road&) override { return next("designQ"); }
  double strayNh(const Road&, Stray which) override {
    return next(which == Stray::C3 ? "stray C3" : which == Stray::C4 ? "stray C4" : "stray");
  }
  bool askAgain(const Road&, RoadAsk) override {
    log.push_back("again");
    return true;
  }
  bool anotherPass(const Road&) override { return next("another") != 0; }
  void report(RoadStep step, const Road&) override {
    static const char* const names[] = {
        "PassBegins",        "LoadSetUp",     "DeviceStepBegins", "C3Decided", "C3Stray",
        "DeviceCompensated", "NetworkBegins", "WorkingQChosen",   "Figures",   "NoSolution",
        "Designed",          "StrayApplied",  "C4Shown",          "C4Stray",   "PassDone"};
    log.push_back(names[static_cast<int>(step)]);
  }
  void impossible(const Road&, std::string_view message) override {
    log.push_back("impossible: " + std::string(message));
  }
  std::vector<std::string> log;

 private:
  double next(const char* what) {
    log.push_back(what);
    if (answers_.empty()) {
      ADD_FAILURE() << "asked more than the answers given: " << what;
      return 0;
    }
    const double v = answers_.front();
    answers_.pop_front();
    return v;
  }
  std::deque<double> answers_;
};

const double kHz = 100e6;

TEST(Road, ANetworkAsksAndReportsInTheOrderOfItsSteps) {
  // Load 30 + j40 (C4), device 8 + j12 (C3): C3 wanted, its stray 1.5 nH, a
  // refused Q of 0.5, Q 3, strays 2 and 4 nH, no second pass.
  Recorder io({1, 1.5, 0.5, 3, 2, 4, 0});
  const Road r = runRoad('a', roadPortsAt(kHz, {30, 40}, {8, 12}), io);
  const std::vector<std::string> expected{
      "PassBegins", "LoadSetUp",      "DeviceStepBegins",  "wantC3",   "C3Decided",
      "stray C3",   "C3Stray",        "DeviceCompensated", "workingQ", "again",
      "workingQ",   "WorkingQChosen", "Designed",          "stray",    "StrayApplied",
      "C4Shown",    "stray C4",       "C4Stray",           "PassDone", "another"};
  EXPECT_EQ(io.log, expected);
  EXPECT_TRUE(r.built);
  EXPECT_TRUE(r.load.useC4 && r.device.c3Used);
  EXPECT_EQ(r.workingQ, 3);
  EXPECT_EQ(r.LstrayC3Nh, 1.5);
  EXPECT_EQ(r.LstrayC4Nh, 4);
  EXPECT_EQ(r.ladder.c4.strayH, 4e-9);
}

TEST(Road, AnotherPassStartsAgainFromThePortsAsGiven) {
  // C3 in the first pass, declined in the second: the second pass matches
  // the device as given, not as the first pass compensated it.
  Recorder io({1, 0, 5, 0, 0, 1, 0, 5, 0, 0, 0});
  const RoadPorts ports = roadPortsAt(kHz, {30, 40}, {8, 12});
  const Road r = runRoad('a', ports, io);
  EXPECT_FALSE(r.device.c3Used);
  EXPECT_EQ(r.device.matched.Xs, ports.device.Xs);
  const auto zIn = inputImpedance(roadLadder(r), {30, 40}, ports.omega / (2 * M_PI));
  EXPECT_LT(std::abs(matchReflection(zIn, {8, 12})), 1e-9);
}

TEST(Road, AScriptGivesUpWhereTheScreenWouldAskAgain) {
  // A working Q at the least one: the scripted road ends unbuilt, with the
  // least Q to try above.
  const RoadPorts ports = roadPortsAt(kHz, {50, 0}, {10, 0});
  const Road refused = designRoad('a', ports, {});
  EXPECT_FALSE(refused.built);
  EXPECT_TRUE(refused.impossible.empty());
  EXPECT_NEAR(refused.Qm, 2, 1e-6);
  RoadAnswers a;
  a.workingQ = refused.Qm + 1;
  EXPECT_TRUE(designRoad('a', ports, a).built);
}

TEST(Road, NetworksThatCannotBeBuiltSaySo) {
  struct Case {
    char network;
    std::complex<double> load, device;
    const char* message;
  };
  const Case cases[] = {
      {'a', {50, 0}, {200, 0}, "Not Possible! (Rs>=Rl) Try Netw. C or D !"},
      {'b', {50, 0}, {200, 0}, "Not Possible! (Rs>=Rl) Try Netw. C or D !"},
      {'c', {50, 0}, {10, 0}, "Not Possible! (Rp<=Rl) Try Netw. A,B,D"},
      {'d', {50, 0}, {10, 0}, "(Rd<Rl)Try Netw.A,B,C or Exchange(Rd=Rl,Rl=Rd)!"},
      {'w', {50, 0}, {50, 20}, "Not Possible! (Rd=Rl) Try Netw. C, D or E !"},
      {'e', {-5, 0}, {200, 0}, "Not Possible! (R<=0) Negative Resistance !"},
  };
  for (const Case& c : cases) {
    RoadAnswers a;
    a.workingQ = 30;
    const Road r = designRoad(c.network, roadPortsAt(kHz, c.load, c.device), a);
    EXPECT_FALSE(r.built) << c.network;
    EXPECT_EQ(r.impossible, c.message) << c.network;
  }
}

// Network W's sections can meet anywhere between the two resistances: each
// split still presents the device's conjugate at f0 (the ladder terminated
// by the load), the working Q is half the larger section's Q and least at
// the geometric mean, where the design is the screen's own.
TEST(Road, NetworkWSplitsAnywhereBetweenItsResistancesAndStillMatches) {
  struct Case {
    std::complex<double> load, device;
    int variant;
  };
  const Case cases[] = {{{50, 0}, {10, -5}, 2}, {{50, 0}, {200, -80}, 1}, {{30, -20}, {8, 0}, 2}};
  for (const Case& c : cases) {
    const RoadPorts ports = roadPortsAt(kHz, c.load, c.device);
    const Road screen = designRoad('w', ports, {});
    ASSERT_TRUE(screen.built);
    EXPECT_EQ(screen.ladder.variant, c.variant);
    for (double split : {0.05, 0.3, 0.5, 0.7, 0.95}) {
      RoadAnswers a;
      a.wSplit = split;
      const Road r = designRoad('w', ports, a);
      ASSERT_TRUE(r.built) << split;
      const double f = ports.omega / (2 * M_PI);
      const std::complex<double> zIn = inputImpedance(roadLadder(r), c.load, f);
      EXPECT_LT(std::abs(matchReflection(zIn, c.device)), 1e-9) << split << " " << zIn;
      // The resistances the sections transform between: the device's
      // parallel one and the load's series one for the first variant, the
      // device's series and the load's parallel one for the second.
      const double rd = c.variant == 1 ? ports.device.Rp : ports.device.Rs;
      const double rl = c.variant == 1 ? ports.load.Rs : ports.load.Rp;
      const double lo = std::min(rd, rl), hi = std::max(rd, rl);
      auto sectionQ = [&](double end) {
        return std::sqrt(std::max(end, r.w.Rm) / std::min(end, r.w.Rm) - 1);
      };
      const double qDevice = sectionQ(rd), qLoad = sectionQ(rl);
      EXPECT_NEAR(r.w.Rm, std::pow(lo, 1 - split) * std::pow(hi, split), 1e-9 * hi);
      EXPECT_NEAR(r.workingQ, std::max(qDevice, qLoad) / 2, 1e-9);
      EXPECT_GE(r.workingQ, screen.workingQ * (1 - 1e-12));
      if (split == 0.5) {
        EXPECT_NEAR(r.workingQ, screen.workingQ, 1e-12);
        for (std::size_t k = 0; k < r.ladder.core.size(); ++k)
          EXPECT_NEAR(r.ladder.core[k].value, screen.ladder.core[k].value,
                      1e-9 * std::fabs(screen.ladder.core[k].value));
      }
    }
  }
}

}  // namespace
}  // namespace zv
