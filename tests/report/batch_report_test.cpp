// Batch use through the real binary: a print-screen byte after a design
// writes the screen, the design report and the netlist into the current
// folder, and says so on standard error; standard output keeps its pages.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "batch_run.h"
#include "json_reader.h"
#include "screen/format.h"
#include "simulator.h"

namespace {

namespace fs = std::filesystem;

using zv::test::BatchRun;
using zv::test::runIn;

TEST(BatchReport, PrintScreenAfterADesignWritesReportAndNetlist) {
  const BatchRun r = runIn(" 100\nload\nzs30\n40\nnndut\nzs8\n12\nnay1.5\n3\n2\n4\n\x10", "a");
  ASSERT_EQ(r.files.size(), 5u) << r.err;
  EXPECT_NE(r.files.at(".html").find("Design record"), std::string::npos);
  EXPECT_NE(r.files.at(".html").find("Network A"), std::string::npos);
  EXPECT_NE(r.files.at(".cir").find("\nlet rl_f0 = -vdb(gam)\n"), std::string::npos);
  EXPECT_NE(r.files.at(".txt").find("Working Frequency = 100.000 MHz"), std::string::npos);
  EXPECT_NE(r.err.find("Screen saved: zarvolin-"), std::string::npos) << r.err;
  for (const char* ext : {".cir", ".s2p", ".json"})
    EXPECT_NE(r.err.find(ext), std::string::npos) << ext << "\n" << r.err;
  // The page printed at the byte is the screen the text file holds.
  EXPECT_NE(r.out.find("Working Frequency = 100.000 MHz"), std::string::npos);
}

TEST(BatchReport, PrintScreenWithoutADesignWritesTheScreenOnly) {
  const BatchRun r = runIn(" \x10", "t");
  ASSERT_EQ(r.files.size(), 2u) << r.err;
  EXPECT_TRUE(r.files.count(".txt") && r.files.count(".html"));
  EXPECT_EQ(r.files.at(".html").find("Design record"), std::string::npos);
}

// The record beside the page of a realised design (a coil of 6 mm by 10 mm,
// a tuning capacitor of Qu 500) follows the schema and gives the page's
// figures: rounded as the page rounds them, they are the page's text.
TEST(BatchReport, TheJsonRecordFollowsTheSchemaAndGivesThePagesFigures) {
  const BatchRun r =
      runIn("x145\nANT\nzs50\n0\nnnBFR96\nzs10\n-5\nna3\n0\nnc6\n10\n500\n\x10", "j");
  ASSERT_TRUE(r.files.count(".json") && r.files.count(".html")) << r.err;
  std::ifstream in(std::string(ZV_SOURCE_DIR) + "/docs/design-record.schema.json");
  const zv::test::Json schema =
      zv::test::JsonReader(std::string((std::istreambuf_iterator<char>(in)), {})).parse();
  const zv::test::Json j = zv::test::JsonReader(r.files.at(".json")).parse();
  std::string errors;
  for (const std::string& e : zv::test::SchemaCheck(schema).check(j)) errors += e + "\n";
  EXPECT_EQ(errors, "");
  const std::string& html = r.files.at(".html");
  auto cell = [&](const std::string& label) {
    const std::string head = label + "</td><td>";
    const std::size_t at = html.find(head);
    if (at == std::string::npos) return std::string("(no row " + label + ")");
    return html.substr(at + head.size(), html.find('<', at + head.size()) - at - head.size());
  };
  EXPECT_EQ(cell("Return loss at f0 (with the losses)"),
            zv::fixed(j["return_loss_f0_db"].n, 0, 1) + " dB");
  EXPECT_EQ(cell("Insertion loss at f0 (unloaded Qs of the realisation)"),
            zv::fixed(j["insertion_loss_f0_db"].n, 0, 2) + " dB");
  const zv::test::Json& b = j["band_20db_hz"];
  ASSERT_EQ(b.a.size(), 2u);
  EXPECT_EQ(
      cell("Bandwidth, return loss &ge; 20 dB")
          .rfind(zv::fixed(b.a[0].n * 1e-6, 0, 3) + " to " + zv::fixed(b.a[1].n * 1e-6, 0, 3), 0),
      0u)
      << cell("Bandwidth, return loss &ge; 20 dB");
  // The coil's figures are the screen's.
  EXPECT_EQ(j["realisation"]["kind"].s, "Air-core coil");
  for (const zv::test::Json& f : j["realisation"]["figures"].a)
    EXPECT_EQ(cell(f["label"].s), f["value"].s) << f["label"].s;
  EXPECT_EQ(j["network"].s, "A");
  EXPECT_EQ(j["device"]["name"].s, "BFR96");
}

// The amplifier's L-match sections on screen: the netlist feeds each from R0
// and terminates it in its transistor port, and the simulator finds the match
// the screen's part values give, warning-free; the record holds the values.
TEST(BatchReport, TheLMatchSectionsGetANetlistThatMatches) {
  const BatchRun r =
      runIn("1100\nload\nzs50\n0\nnnFET\nsfn0.6\n-60\n0.04\n50\n4\n120\n0.7\n-25\nim\x10", "m");
  ASSERT_TRUE(r.files.count(".cir") && r.files.count(".json")) << r.err;
  EXPECT_EQ(r.files.count(".s2p"), 0u);  // no network yet
  const zv::test::Json j = zv::test::JsonReader(r.files.at(".json")).parse();
  std::ifstream in(std::string(ZV_SOURCE_DIR) + "/docs/design-record.schema.json");
  const zv::test::Json schema =
      zv::test::JsonReader(std::string((std::istreambuf_iterator<char>(in)), {})).parse();
  EXPECT_TRUE(zv::test::SchemaCheck(schema).check(j).empty());
  EXPECT_EQ(j["kind"].s, "amplifier");
  const zv::test::Json& m = j["l_match"];
  // As the screen shows them: 20.9 pF and 62.6 nH in, 12.7 pF and 117.6 nH out.
  EXPECT_EQ(zv::fixed(m["input"]["c_series_f"].n * 1e12, 0, 1), "20.9");
  EXPECT_EQ(zv::fixed(m["input"]["l_shunt_h"].n * 1e9, 0, 1), "62.6");
  EXPECT_EQ(zv::fixed(m["output"]["c_series_f"].n * 1e12, 0, 1), "12.7");
  EXPECT_EQ(zv::fixed(m["output"]["l_shunt_h"].n * 1e9, 0, 1), "117.6");
  if (!zv::test::haveSimulator()) GTEST_SKIP() << "ngspice is not on PATH";
  const zv::test::SimulatorRun run = zv::test::simulateNetlist(r.files.at(".cir"), "lmatch");
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(zv::test::warningLines(run.log).empty()) << run.log;
  ASSERT_TRUE(run.meas.count("rl_in_f0") && run.meas.count("rl_out_f0")) << run.log;
  EXPECT_GT(run.meas.at("rl_in_f0"), 60);
  EXPECT_GT(run.meas.at("rl_out_f0"), 60);
  ASSERT_EQ(run.rows.size(), 241u);
}

// MAG exists only where the device is unconditionally stable, K > 1 and
// |Delta| < 1: the page and the record say the same. Real S-parameters
// (S11 = S22 = 0.25, S12 = 0.1) with S21 = 26.925 give K = 1.447 but
// |Delta| = 2.63, no MAG; with S21 = 2, K = 2.23 and |Delta| = 0.1375,
// MAG = |S21 / S12| (K - sqrt(K^2 - 1)).
TEST(BatchReport, MagOnlyForAnUnconditionallyStableDeviceOnThePageAndInTheRecord) {
  for (const double s21 : {26.925, 2.0}) {
    const std::string keys = "1100\nload\nzs50\n0\nnnBJT\nsfn0.25\n0\n0.1\n0\n" +
                             zv::fixed(s21, 0, 3) + "\n0\n0.25\n0\n\x10";
    const BatchRun r = runIn(keys, "mag");
    ASSERT_TRUE(r.files.count(".json") && r.files.count(".html")) << r.err;
    const zv::test::Json j = zv::test::JsonReader(r.files.at(".json")).parse();
    const double delta = std::fabs(0.25 * 0.25 - 0.1 * s21);
    const double k = (1 - 2 * 0.25 * 0.25 + delta * delta) / (2 * 0.1 * s21);
    EXPECT_NEAR(j["k"].n, k, 1e-9) << s21;
    EXPECT_NEAR(j["delta"].n, delta, 1e-9) << s21;
    const std::string& html = r.files.at(".html");
    if (delta > 1) {
      EXPECT_EQ(j["mag_db"].kind, zv::test::Json::Null) << r.files.at(".json");
      EXPECT_NE(html.find("MAG</td><td>none: not unconditionally stable"), std::string::npos);
    } else {
      const double mag = 10 * std::log10(s21 / 0.1 * (k - std::sqrt(k * k - 1)));
      EXPECT_NEAR(j["mag_db"].n, mag, 1e-9);
      EXPECT_NE(html.find("MAG</td><td>" + zv::fixed(mag, 0, 2) + " dB"), std::string::npos);
    }
  }
}

// A stream of print-screens faster than the clock: every one keeps its five
// files, numbered on past -99 within a second.
TEST(BatchReport, PrintScreensInABurstAreAllKept) {
  const fs::path dir = fs::temp_directory_path() / ("zv-batchburst-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "keys") << " 100\nload\nzs30\n40\nnndut\nzs8\n12\nnay1.5\n3\n2\n4\n"
                              << std::string(130, '\x10');
  const std::string cmd =
      "cd '" + dir.string() + "' && '" + std::string(ZV_BINARY) + "' < keys > /dev/null 2> err";
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 3);  // the keys end before the program
  std::ifstream in(dir / "err");
  const std::string err((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(err.find("failed"), std::string::npos) << err;
  std::map<std::string, int> perExtension;
  for (const auto& e : fs::directory_iterator(dir)) ++perExtension[e.path().extension().string()];
  for (const char* ext : {".txt", ".html", ".cir", ".s2p", ".json"})
    EXPECT_EQ(perExtension[ext], 130) << ext;
  fs::remove_all(dir);
}

// A print-screen whose files cannot be written (here the current folder has
// been removed) is said on standard error and the run ends with 73, not 0;
// the same run with its files written ends with 0.
TEST(BatchReport, ARunThatLostAPrintScreenEndsWithItsOwnCode) {
  const fs::path dir = fs::temp_directory_path() / ("zv-batchlost-" + std::to_string(::getpid()));
  fs::create_directories(dir / "kept");
  fs::create_directories(dir / "gone");
  // The program's end: past the network's pauses and the side calculators,
  // then 'q' at the final question.
  std::ofstream(dir / "keys")
      << " 100\nload\nzs30\n40\nnndut\nzs8\n12\nnay1.5\n3\n2\n4\n\x10nnnnn\n\n\nq";
  auto run = [&](const std::string& folder, const std::string& before) {
    const std::string cmd = "cd '" + (dir / folder).string() + "' && " + before + "'" +
                            std::string(ZV_BINARY) + "' < '" + (dir / "keys").string() +
                            "' > /dev/null 2> '" + (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "err");
    return std::make_pair(WEXITSTATUS(status),
                          std::string((std::istreambuf_iterator<char>(in)), {}));
  };
  const auto [okCode, okErr] = run("kept", "");
  EXPECT_EQ(okCode, 0) << okErr;
  EXPECT_NE(okErr.find("Screen saved: "), std::string::npos) << okErr;
  const auto [code, err] = run("gone", "rmdir '" + (dir / "gone").string() + "' && ");
  EXPECT_EQ(code, 73) << err;
  EXPECT_NE(err.find("Print-screen failed: "), std::string::npos) << err;
  EXPECT_NE(err.find("1 print-screen could not be written"), std::string::npos) << err;
  fs::remove_all(dir);
}

}  // namespace
