// A load compensated by C4 (and a device by C3) stands as its parallel
// resistance; the reactances the state keeps for the impedance line
// (1e-06 and 1000000 ohm, -1e-12 and -1e12 ohm) only mark that no reactance
// is left. High loads show whether a network is computed with those markers
// or with the limit they stand for: the figures the binary shows must be the
// ones of the ladder that presents an exact match, and the netlist the
// print-screen writes simulates as one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../report/simulator.h"
#include "networks/ladder.h"
#include "networks/network_roads.h"
#include "screen/format.h"

namespace zv {
namespace {

// The binary's screens in batch use for these keys, and the netlist its
// print-screen at the end wrote.
struct BatchRun {
  std::string screens, netlist;
};
BatchRun runBinary(const std::string& keys) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zv-compensated-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "keys") << keys << '\x10';
  BatchRun run;
  const std::string cmd =
      "cd '" + dir.string() + "' && '" + std::string(ZV_BINARY) + "' < keys 2>/dev/null";
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) run.screens.append(buf, n);
    ::pclose(p);
  }
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".cir") {
      std::ifstream in(e.path());
      run.netlist.assign(std::istreambuf_iterator<char>(in), {});
    }
  fs::remove_all(dir);
  return run;
}

// An impedance as the entry stores a typed series form.
std::complex<double> typed(double R, double X) { return {R + 1e-06, X - 1e-06}; }

struct Reproducer {
  const char* what;
  std::string keys;
  char network;
  double fMHz;
  std::complex<double> load, device;
  RoadAnswers answers;
  // The row the screen shows for the figure the markers used to disturb.
  std::string (*row)(const Road&);
};

TEST(CompensatedPorts, HighLoadsAreMatchedExactlyAndShownSo) {
  const Reproducer cases[] = {
      {"W, second variant after C4 and C3",
       "x5.03\nLOAD50\nzs21.8\n1310\nnnQ1\nzs952\n38.3\nnw6\ny6\n4.8\n",
       'w',
       5.03,
       typed(21.8, 1310),
       typed(952, 38.3),
       {true, 0, 0, 4.8, 6, 6},
       [](const Road& r) {
         return " Xc1 = " + fitted(r.w.netX2, 3, 1, 7) +
                " Ohm   Xc2 = " + fitted(r.w.netX4, 3, 1, 7) + " Ohm";
       }},
      {"C, design-Q path after C4",
       "x9.549\nL\nzs1280\n17.6\nnnBFR96\nzs6.47\n97.5\nnc8.4\n15.8\n6.8\nn7.6\n",
       'c',
       9.549,
       typed(1280, 17.6),
       typed(6.47, 97.5),
       {false, 15.8, 8.4, 6.8, 0, 7.6},
       [](const Road& r) {
         return " Xct = " + fitted(r.c.Xct, 3, 1, 7) + " Ohm   Xcc = " + fitted(r.c.Xcc, 3, 1, 7) +
                " Ohm";
       }},
  };
  for (const Reproducer& c : cases) {
    const RoadPorts ports = roadPortsAt(c.fMHz * 1e6, c.load, c.device);
    const Road r = designRoad(c.network, ports, c.answers);
    ASSERT_TRUE(r.built) << c.what;
    EXPECT_TRUE(r.load.useC4) << c.what;
    // Terminated by the load as typed, the ladder presents the conjugate of
    // the device as typed.
    const auto zIn = inputImpedance(roadLadder(r), c.load, ports.omega / (2 * M_PI));
    EXPECT_LT(std::abs(matchReflection(zIn, c.device)), 1e-9) << c.what;
    // And the binary shows that ladder's figures, and its netlist simulates
    // as a match (the markers' figures gave 28 dB in the first case).
    const BatchRun run = runBinary(c.keys);
    EXPECT_NE(run.screens.find(c.row(r)), std::string::npos) << c.what << ": " << c.row(r);
    ASSERT_FALSE(run.netlist.empty()) << c.what;
    if (test::haveSimulator()) {
      EXPECT_GT(test::simulatedReturnLoss(run.netlist, "compensated"), 60) << c.what;
    }
  }
}

}  // namespace
}  // namespace zv
