// The report as a print-screen writes it from a real session: after each
// network's design, after the amplifier designer, and not otherwise.
#include "report/report_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "../networks/program_run.h"
#include "report/network_record.h"
#include "report/simulator.h"
#include "terminal/capture.h"

namespace zv::report {
namespace {

using test::ProgramRun;
using test::upToChoice;

struct Flow {
  const char* name;
  std::string keys;
  char network;
  std::vector<std::string> parts;
};

// Each network designed up to its realisation question, where the screen
// shows its results.
const Flow kFlows[] = {
    {"A with C3, C4 and strays",
     upToChoice("100", "30", "40", "8", "12") + "ay1.5\n3\n2\n4\n",
     'a',
     {"C4", "Cc", "Ct", "L", "C3"}},
    {"B with C3",
     upToChoice("100", "104.258", "135.124", "8", "12") + "by1\n5\n2\n",
     'b',
     {"Ct", "Cc", "L", "C3"}},
    {"C on the design-Q path with C4",
     upToChoice("100", "30", "40", "150", "-200") + "c100\n40\n3\n",
     'c',
     {"C4", "Cc", "L", "Ct"}},
    {"C plain", upToChoice("100", "30", "-40", "150", "-200") + "c1\n2\n", 'c', {"Cc", "L", "Ct"}},
    {"D", upToChoice("100", "30", "-40", "150", "-200") + "d4\n2\n", 'd', {"C2", "L", "C1"}},
    {"E", upToChoice("100", "30", "-40", "150", "-200") + "e6\n2\n", 'e', {"Ct", "Cc", "L"}},
    {"W, both variants",
     upToChoice("100", "50", "50", "70", "-50") + "w1\n2\n3\n",
     'w',
     {"C4", "C2", "L2", "C1", "L1"}},
    {"W with C3",
     upToChoice("100", "50", "-30", "20", "40") + "wy1\n2\n",
     'w',
     {"L2", "C2", "L1", "C1", "C3"}},
};

using zv::test::haveSimulator;
using zv::test::simulatedReturnLoss;

TEST(ReportCapture, EveryNetworkOnScreenGivesItsRecordReportAndNetlist) {
  for (const Flow& f : kFlows) {
    const ProgramRun r(f.keys);
    ASSERT_TRUE(r.exhausted) << f.name;
    const ReportInput in = reportInputFrom(r.t.s);
    ASSERT_TRUE(in.network) << f.name;
    EXPECT_FALSE(in.amplifier);
    const NetworkRecord& rec = *in.network;
    EXPECT_EQ(rec.network, f.network);
    std::vector<std::string> names;
    for (const Part& p : rec.parts) names.push_back(p.name);
    EXPECT_EQ(names, f.parts) << f.name;
    // The design matches the device as entered (C4's sentinel leaves a
    // residual of about Rl / 2e6).
    const double rl = returnLossDb(std::abs(
        reflection(inputImpedance(rec.parts, rec.loadEntered, rec.f0, rec.f0), rec.devEntered)));
    EXPECT_GT(rl, 80) << f.name;
    const auto files = designReportFiles(r.t.s, "zarvolin-20270305-070809", "<pre></pre>");
    ASSERT_TRUE(files) << f.name;
    EXPECT_NE(files->html.find("Design record"), std::string::npos);
    EXPECT_NE(files->netlist.find("\nlet rl_f0 = -vdb(gam)\n"), std::string::npos);
    if (haveSimulator()) {
      EXPECT_GT(simulatedReturnLoss(files->netlist), 60) << f.name << "\n" << files->netlist;
    }
  }
}

TEST(ReportCapture, TheRecordShowsTheSidesAsEnteredAndAsCompensated) {
  const ProgramRun r(kFlows[0].keys);
  const auto rec = networkFrom(r.t.s);
  ASSERT_TRUE(rec);
  EXPECT_TRUE(rec->c3Used && rec->c4Used);
  EXPECT_NEAR(rec->loadEntered.real(), 30, 1e-5);
  EXPECT_NEAR(rec->loadEntered.imag(), 40, 1e-5);
  EXPECT_NEAR(rec->loadUsed.real(), (30.0 * 30 + 40 * 40) / 30, 1e-4);  // the parallel resistance
  EXPECT_NEAR(rec->devEntered.real(), 8, 1e-5);
  EXPECT_NEAR(rec->devUsed.real(), (8.0 * 8 + 12 * 12) / 8, 1e-4);
  EXPECT_NEAR(rec->parts.back().e.strayH, 1.5e-9, 1e-15);  // C3's stray as typed
  EXPECT_NEAR(rec->parts.front().e.strayH, 4e-9, 1e-15);   // C4's
}

TEST(ReportCapture, NoReportWithoutADesignOnScreen) {
  // Before any network choice, with the device typed in Z form.
  EXPECT_FALSE(designReportFiles(ProgramRun(upToChoice("100", "50", "0", "10", "0")).t.s, "x", ""));
  // Back at the network overview after a design.
  // At the print pause the design is still on screen...
  EXPECT_TRUE(designReportFiles(ProgramRun(kFlows[4].keys + "nqnnn").t.s, "x", ""));
  // ...and gone once the pause is over and the overview is back.
  const ProgramRun back(kFlows[4].keys + "nqnnn\n\nc");
  ASSERT_EQ(
      back.t.s.screen.at(panelSpec(Panel::SchematicPanel).x1, panelSpec(Panel::SchematicPanel).y1)
          .bg,
      5);
  EXPECT_FALSE(designReportFiles(back.t.s, "x", ""));
  // A design that has chosen its network but shows no result yet.
  EXPECT_FALSE(
      designReportFiles(ProgramRun(upToChoice("100", "50", "0", "10", "0") + "a").t.s, "x", ""));
  // The same network again: the network choice has cleared the last
  // design's record.
  const ProgramRun again(kFlows[0].keys + "nqnnnn\n\nca");
  EXPECT_EQ(again.t.s.st.ladder.network, 0);
  EXPECT_TRUE(again.t.s.st.ladder.core.empty());
  EXPECT_FALSE(designReportFiles(again.t.s, "x", ""));
}

TEST(ReportCapture, TheAmplifierFiguresGiveTheirChartUntilANetworkIsChosen) {
  // A stable device: conjugate match, then the L-match menu.
  const std::string keys =
      " 1100\nload\nzs50\n0\nnnFET\nsfn0.6\n-60\n0.04\n50\n4\n120\n0.7\n-25\ni";
  const ProgramRun r(keys);
  const ReportInput in = reportInputFrom(r.t.s);
  ASSERT_TRUE(in.amplifier);
  EXPECT_FALSE(in.network);
  const AmplifierRecord& a = *in.amplifier;
  // Gamma_S conjugately matches the input with Gamma_L at the output.
  const Complex delta = a.s11 * a.s22 - a.s12 * a.s21;
  const Complex gin = (a.s11 - delta * a.gammaL) / (1.0 - a.s22 * a.gammaL);
  EXPECT_NEAR(std::abs(a.gammaS - std::conj(gin)), 0, 1e-6);
  EXPECT_GT(std::abs(a.gammaS), 0.1);
  const auto files = designReportFiles(r.t.s, "x", "<pre></pre>");
  ASSERT_TRUE(files);
  EXPECT_NE(files->html.find("Amplifier design"), std::string::npos);
  EXPECT_TRUE(files->netlist.empty());
}

TEST(ReportCapture, APrintScreenWritesTheNetlistBesideTheReport) {
  namespace fs = std::filesystem;
  const ProgramRun r(kFlows[4].keys);
  const fs::path dir = fs::temp_directory_path() / ("zv-repcap-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const CaptureComposer compose = [&](const std::string& stem,
                                      const std::string& pre) -> std::optional<CaptureFiles> {
    auto files = designReportFiles(r.t.s, stem, pre);
    if (!files) return std::nullopt;
    return CaptureFiles{files->html, {{"cir", files->netlist}}};
  };
  const std::string said = captureScreen(r.t.s.screen, dir.string(), compose);
  EXPECT_EQ(said.rfind("Screen saved: zarvolin-", 0), 0u) << said;
  EXPECT_NE(said.find(".cir"), std::string::npos) << said;
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    ++n;
    std::ifstream in(e.path());
    const std::string body((std::istreambuf_iterator<char>(in)), {});
    if (e.path().extension() == ".html") {
      EXPECT_NE(body.find("Standard values"), std::string::npos);
    }
    if (e.path().extension() == ".cir") {
      EXPECT_EQ(body.rfind("* " + e.path().stem().string(), 0), 0u);
    }
  }
  EXPECT_EQ(n, 3);
  fs::remove_all(dir);
}

TEST(ReportCapture, AReportThatCannotBeMadeOrWrittenLeavesNoFileBehind) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zv-repfail-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const Screen screen;
  const std::string failed =
      captureScreen(screen, dir.string(),
                    [](const std::string&, const std::string&) -> std::optional<CaptureFiles> {
                      throw std::runtime_error("out of room");
                    });
  EXPECT_EQ(failed, "Print-screen failed: report: out of room");
  // An extra file whose name cannot be written takes the others with it.
  const std::string bad =
      captureScreen(screen, dir.string(), [](const std::string&, const std::string&) {
        return std::optional<CaptureFiles>(CaptureFiles{"<html></html>", {{"x/y", "z"}}});
      });
  EXPECT_EQ(bad.rfind("Print-screen failed: ", 0), 0u) << bad;
  EXPECT_TRUE(fs::is_empty(dir));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv::report
