// The design report of a print-screen describes exactly the design on the
// screen at that moment: through the real binary in batch use, at the points
// where the screen and the state the dialogue goes on with part ways (a
// working Q about to be changed, the three-quarter-wave pause, the amplifier's
// conjugate match and stabilising resistor, a realisation choice quitted).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "report/simulator.h"

namespace {

namespace fs = std::filesystem;

struct Capture {
  std::string html, netlist;
};

// The captures of one batch run, in the order they were written.
std::vector<Capture> capturesOf(const std::string& keys, const std::string& tag) {
  const fs::path dir =
      fs::temp_directory_path() / ("zv-onscreen-" + tag + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "keys", std::ios::binary) << keys;
  const std::string cmd =
      "cd '" + dir.string() + "' && '" + std::string(ZV_BINARY) + "' < keys > /dev/null 2> err";
  const int rc = std::system(cmd.c_str());
  (void)rc;  // the runs end with their keys; the captures are what counts
  // zarvolin-YYYYMMDD-HHMMSS[-N]: by time, then by the same second's number.
  std::vector<std::pair<std::pair<std::string, int>, fs::path>> pages;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".html") continue;
    const std::string stem = e.path().stem().string();
    const std::string time = stem.substr(0, 24);
    const int n = stem.size() > 25 ? std::atoi(stem.c_str() + 25) : 1;
    pages.push_back({{time, n}, e.path()});
  }
  std::sort(pages.begin(), pages.end());
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  std::vector<Capture> out;
  for (const auto& [key, path] : pages) {
    fs::path cir = path;
    cir.replace_extension(".cir");
    out.push_back({slurp(path), fs::exists(cir) ? slurp(cir) : std::string()});
  }
  fs::remove_all(dir);
  return out;
}

using zv::test::haveSimulator;
using zv::test::simulatedReturnLoss;

struct Case {
  const char* name;
  std::string keys;
  std::size_t capture;              // which print-screen of the run, from 0
  std::vector<std::string> shown;   // in the report
  std::vector<std::string> absent;  // not in it
  bool network;                     // a network the simulator must see matched
};

const std::string kAmpStable =
    "1100\nload\nzs50\n0\nnnFET\nsfn0.6\n-60\n0.04\n50\n4\n120\n0.7\n-25\n";
const std::string kAmpUnstable =
    "1100\nload\nzs50\n0\nnnBJT\nsfn0.6\n-120\n0.08\n40\n4\n90\n0.5\n-60\n";

const Case kCases[] = {
    // Network A with C4 and C3, at the next pass's C3 question after "Change
    // Working Q" y: the screen still shows the design with C3.
    {"working Q to change, C3 on screen",
     " 100\nLOAD\nzs30\n40\nnnDUT\nzs8\n12\nnay1.5\n3\n2\n4\ny\x10",
     0,
     {"<td><b>C3</b></td><td>shunt C</td>", "26.000 + j0.000 &Omega;, after C3 across the device",
      "<td>Qm</td><td>1.48</td>", "Return loss at f0</td><td>&ge; 99.9 dB"},
     {"<td>3.07</td>"},
     true},
    // At the three-quarter-wave pause the screen still shows network A with
    // its coaxial resonator, while the state already holds the new device.
    {"three-quarter-wave pause",
     " 100\nload\nzs50\n0\nnndut\nzs10\n0\nna3\n0\nnl50\n1\nnc20\n1000\nnnn\x10ynnn\n\nc\x10",
     1,
     {"Network A", "Device as the network used it</td><td>10.000 + j0.000 &Omega;<",
      "<h3>Coaxial line resonator</h3>", "Return loss at f0 (with the losses)</td><td>51.0 dB"},
     {},
     true},
    // The conjugate match on screen before the port is chosen.
    {"conjugate match shown",
     kAmpStable + "\x10",
     0,
     {"<td>&Gamma;S</td><td>0.699 &ang; 81.3&deg;", "<td>&Gamma;L</td><td>0.780 &ang; 37.4&deg;"},
     {"Dashed", "dashed"},
     false},
    // A gain design, then a stabilising resistor: new S-parameters, and no
    // reflection coefficient or gain circle of the old ones.
    {"after a stabilising resistor",
     kAmpUnstable + "\x10g10\n0.4\n45\n\x10nr500\n\x10",
     2,
     {"<td>S21</td><td>3.764", "Stability factor K</td><td>0.875"},
     {"&Gamma;S</td>", "Operating gain", "dashed"},
     false},
    // The realisation choice asked again and quitted: the helix stays.
    {"realisation choice quitted",
     " 100\nload\nzs50\n0\nnndut\nzs10\n0\nna3\n0\nnh20\n30\n1000\nnyq\x10",
     0,
     {"<h3>Helical resonator</h3>", "Network A"},
     {},
     true},
};

TEST(ReportOnScreen, EachPrintScreenDescribesTheDesignShown) {
  int k = 0;
  for (const Case& c : kCases) {
    const std::string tag = std::to_string(k++);
    const std::vector<Capture> caps = capturesOf(c.keys, tag);
    ASSERT_GT(caps.size(), c.capture) << c.name;
    const Capture& cap = caps[c.capture];
    for (const std::string& s : c.shown)
      EXPECT_NE(cap.html.find(s), std::string::npos) << c.name << ": no " << s;
    for (const std::string& s : c.absent)
      EXPECT_EQ(cap.html.find(s), std::string::npos) << c.name << ": " << s;
    EXPECT_EQ(cap.netlist.empty(), !c.network) << c.name;
    if (c.network && haveSimulator()) {
      // The netlist carries the realisation's losses where the page has them:
      // the simulator then gives the page's lossy return loss.
      const std::string lossy = "Return loss at f0 (with the losses)</td><td>";
      const std::size_t at = cap.html.find(lossy);
      const double rl = simulatedReturnLoss(cap.netlist, tag);
      if (at == std::string::npos)
        EXPECT_GT(rl, 60) << c.name << "\n" << cap.netlist;
      else
        EXPECT_NEAR(rl, std::atof(cap.html.c_str() + at + lossy.size()), 0.05) << c.name << "\n"
                                                                               << cap.netlist;
    }
  }
}

}  // namespace
