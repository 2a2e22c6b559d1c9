// What the report builds, checked through the real binary against the
// circuit simulator and against computations of the test's own: every part
// in every file is one that can be bought, and the figures are those of the
// circuit the files describe.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch_run.h"
#include "json_reader.h"
#include "screen/format.h"
#include "simulator.h"

namespace {

using zv::test::BatchRun;
using zv::test::Json;
using zv::test::JsonReader;
using zv::test::runIn;
using Complex = std::complex<double>;

constexpr double kPi = 3.14159265358979323846;

// The record a run's print-screen wrote; a run without one fails the test
// with what the program said.
Json record(const BatchRun& r) {
  const auto at = r.files.find(".json");
  if (at == r.files.end()) throw std::runtime_error("no record written: " + r.err);
  return JsonReader(at->second).parse();
}

// The element lines of a netlist (R, L, C and their values), comments and
// controlled sources aside.
struct NetlistPart {
  std::string name;
  double value;
};
std::vector<NetlistPart> passiveParts(const std::string& cir) {
  std::vector<NetlistPart> out;
  std::istringstream in(cir);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || (line[0] != 'L' && line[0] != 'C' && line[0] != 'R')) continue;
    std::istringstream ls(line);
    std::string name, a, b;
    double v;
    if (ls >> name >> a >> b >> v) out.push_back({name, v});
  }
  return out;
}

// The netlist with its analyses replaced by one at each frequency, printing
// the return loss rl_k and, where the netlist has it, the insertion loss
// il_k.
std::string atFrequencies(const std::string& cir, const std::vector<double>& fs) {
  const std::size_t from = cir.find(".control\n");
  std::string out = cir.substr(0, from) + ".control\n";
  const bool il = cir.find("\nEil ") != std::string::npos;
  for (std::size_t k = 0; k < fs.size(); ++k) {
    char f[40];
    std::snprintf(f, sizeof f, "%.12g", fs[k]);
    const std::string n = std::to_string(k);
    out += "ac lin 1 " + std::string(f) + " " + f + "\n";
    out += "let rl_" + n + " = -vdb(gam)\nprint rl_" + n + "\n";
    if (il) out += "let il_" + n + " = -vdb(il)\nprint il_" + n + "\n";
  }
  return out + "quit\n.endc\n.end\n";
}

// A load or device model of the record at f.
Complex modelAt(const Json& m, double f) {
  const double w = 2 * kPi * f;
  const bool parallel = m["form"].s == "parallel";
  const double r = m["r_ohm"].kind == Json::Null ? 0 : m["r_ohm"].n;
  const double l = m["l_h"].kind == Json::Null ? 0 : m["l_h"].n;
  const double c = m["c_f"].kind == Json::Null ? 0 : m["c_f"].n;
  if (parallel) {
    Complex y(r > 0 ? 1 / r : 0, 0);
    if (l > 0) y += Complex(0, -1 / (w * l));
    if (c > 0) y += Complex(0, w * c);
    return 1.0 / y;
  }
  return {r, (l > 0 ? w * l : 0) - (c > 0 ? 1 / (w * c) : 0)};
}

// Network W's second variant asks for L1 = -1347.7 nH and C2 = -20.6 pF.
const char* const kNegativeInductorW2 =
    "x51.17\nLOAD50\nsn0.722\n-68.9\nnnDEV\nzs23.9\n467\nnwn3.5\nqn\x10qqq\n\nq";

// Each negative part is built as the part of the other kind with its
// reactance at f0: the netlist holds no negative L or C, the record names the
// part built, the page says so, the standard values round the built part, and
// the simulator finds the record's band edges and harmonic attenuation in the
// netlist's circuit.
TEST(BuiltParts, ANegativeInductorIsBuiltAsTheCapacitorOfItsReactanceInEveryFile) {
  const BatchRun r = runIn(kNegativeInductorW2, "neg-l");
  ASSERT_TRUE(r.files.count(".json") && r.files.count(".cir") && r.files.count(".s2p")) << r.err;
  const Json j = record(r);
  const double f0 = j["frequency_hz"].n, w0 = 2 * kPi * f0;
  bool sawInductor = false;
  for (const Json& e : j["elements"].a) {
    if (e["name"].s != "L1") continue;
    sawInductor = true;
    EXPECT_LT(e["fitted_value"].n, 0);
    const Json& b = e["built_as"];
    EXPECT_EQ(b["kind"].s, "series_c");
    // The capacitor of the same reactance: X = -1 / (w0 C).
    EXPECT_NEAR(b["value"].n, -1 / (w0 * e["reactance_ohm"].n), 1e-9 * b["value"].n);
    EXPECT_NEAR(b["value"].n * 1e12, 7.18, 0.005);
  }
  EXPECT_TRUE(sawInductor);
  for (const NetlistPart& p : passiveParts(r.files.at(".cir")))
    EXPECT_GE(p.value, 0) << p.name << "\n" << r.files.at(".cir");
  const std::string& html = r.files.at(".html");
  EXPECT_NE(html.find("asks for a negative inductance"), std::string::npos);
  EXPECT_NE(html.find(" capacitor</b> (negative inductor)"), std::string::npos);
  EXPECT_NE(html.find("<b>L1</b> (a capacitor in its place)"), std::string::npos);
  for (const Json& p : j["e24"]["parts"].a) EXPECT_NE(p["value"].kind, Json::Null) << p["name"].s;

  // The band as the capacitor gives it: 0.984 .. 1.018 f0, 38.0 dB at 2 f0.
  const Json& band = j["band_10db_hz"];
  ASSERT_EQ(band.a.size(), 2u);
  EXPECT_NEAR(band.a[0].n / f0, 0.9838, 5e-4);
  EXPECT_NEAR(band.a[1].n / f0, 1.0177, 5e-4);
  EXPECT_NEAR(j["harmonics"].a[0]["attenuation_db"].n, 38.0, 0.05);

  // The Touchstone file is the same circuit: with the record's load and
  // device models on its ports it gives the record's sweep.
  std::istringstream s2p(r.files.at(".s2p"));
  std::string line;
  std::size_t row = 0;
  while (std::getline(s2p, line)) {
    if (line.empty() || line[0] == '!' || line[0] == '#') continue;
    std::istringstream ls(line);
    double f, v[8];
    ls >> f;
    for (double& x : v) ls >> x;
    const Complex s11(v[0], v[1]), s21(v[2], v[3]), s12(v[4], v[5]), s22(v[6], v[7]);
    const Complex zl = modelAt(j["load"]["model"], f), zd = modelAt(j["device"]["model"], f);
    const Complex gl = (zl - 50.0) / (zl + 50.0);
    const Complex gin = s11 + s12 * s21 * gl / (1.0 - s22 * gl);
    const Complex zin = 50.0 * (1.0 + gin) / (1.0 - gin);
    const double rl = -20 * std::log10(std::abs((zin - std::conj(zd)) / (zin + zd)));
    ASSERT_LT(row, j["sweep"].a.size());
    const Json& p = j["sweep"].a[row++];
    EXPECT_EQ(p["f_hz"].n, f);
    if (rl < 60) {
      EXPECT_NEAR(p["return_loss_db"].n, rl, 1e-6) << f;
    }
  }
  EXPECT_EQ(row, j["sweep"].a.size());

  if (!zv::test::haveSimulator()) GTEST_SKIP() << "ngspice is not on PATH";
  const zv::test::SimulatorRun run = zv::test::simulateNetlist(
      atFrequencies(r.files.at(".cir"), {band.a[0].n, band.a[1].n, f0, 2 * f0}), "neg-l");
  EXPECT_EQ(run.status, 0) << run.log;
  ASSERT_TRUE(run.meas.count("rl_0") && run.meas.count("il_3")) << run.log;
  EXPECT_NEAR(run.meas.at("rl_0"), 10, 0.01);
  EXPECT_NEAR(run.meas.at("rl_1"), 10, 0.01);
  EXPECT_GT(run.meas.at("rl_2"), 60);
  EXPECT_NEAR(run.meas.at("il_3") - run.meas.at("il_2"), j["harmonics"].a[0]["attenuation_db"].n,
              0.001);
}

// The text of the page's table cell after `label`.
std::string cell(const std::string& html, const std::string& label) {
  const std::string head = label + "</td><td>";
  const std::size_t at = html.find(head);
  if (at == std::string::npos) return "(no row " + label + ")";
  return html.substr(at + head.size(), html.find('<', at + head.size()) - at - head.size());
}

// A band far narrower than 1e-6 f0 of the old refinement (13.6 kHz at
// 1849 MHz): its edges are found to 1e-6 of its width, where the simulator
// finds the threshold; and "% of f0" is the unrounded width's share.
TEST(Bands, EdgesAreFoundToTheBandsOwnWidthAndItsShareIsUnrounded) {
  const BatchRun r = runIn(
      "x1849\nRX\nzp53.8\nr90.7\nnnTUBE\nzs114\n0\nnc74.1\n215.5\n5.8\nn0\nq\x10qqq\n\nq", "band");
  const Json j = record(r);
  const Json& b = j["band_20db_hz"];
  ASSERT_EQ(b.a.size(), 2u);
  const double width = b.a[1].n - b.a[0].n;
  EXPECT_NEAR(width, 13.57e3, 10);
  EXPECT_NE(cell(r.files.at(".html"), "Bandwidth, return loss &ge; 20 dB").find("0.0136 MHz"),
            std::string::npos);

  const BatchRun pct = runIn(
      "x3.315\nANT\nzs10.6\n8.08\nnnBFR96\nzs2.55\n-2.31\nne2.51\n0\nnq\x10"
      "c22.3\n185.6\nnqq\n\nq",
      "pct");
  const Json p = record(pct);
  const Json& b20 = p["band_20db_hz"];
  const double share = (b20.a[1].n - b20.a[0].n) / p["frequency_hz"].n * 100;
  EXPECT_EQ(zv::fixed(share, 0, 2), "5.45");
  EXPECT_NE(cell(pct.files.at(".html"), "Bandwidth, return loss &ge; 20 dB")
                .find("0.181 MHz (5.45 % of f0)"),
            std::string::npos);

  if (!zv::test::haveSimulator()) GTEST_SKIP() << "ngspice is not on PATH";
  const zv::test::SimulatorRun run =
      zv::test::simulateNetlist(atFrequencies(r.files.at(".cir"), {b.a[0].n, b.a[1].n}), "band");
  EXPECT_EQ(run.status, 0) << run.log;
  ASSERT_TRUE(run.meas.count("rl_0") && run.meas.count("rl_1")) << run.log;
  EXPECT_NEAR(run.meas.at("rl_0"), 20, 0.01);
  EXPECT_NEAR(run.meas.at("rl_1"), 20, 0.01);
}

// A measured load whose file ends inside the band's model edges: the load
// is a constant reflection 0.2 / -60 deg from 140.36 to 149.77 MHz, with which
// the 10 dB band reaches 140.32 .. 149.81 MHz, and outside it the f0 model,
// with which the band is 140.41 .. 149.74 MHz. The return loss falls below
// 10 dB only where the measurement stops: no edge, the band is open at the
// file's ends, and the page shades and marks where the model stands in.
TEST(Bands, AnEdgeWhereTheMeasuredLoadEndsIsOpenAtTheFilesEnd) {
  const std::string file = "# MHz S MA R 50\n140.36 0.2 -60\n145 0.2 -60\n149.77 0.2 -60\n";
  const BatchRun r = runIn(std::string("x145\nANT\ntends.s1p\nnnBFR96\nzs10\n-5\nna10\n0\n\x10"),
                           "ends", {{"ends.s1p", file}});
  const Json j = record(r);
  const Json& b = j["band_10db_hz"];
  ASSERT_EQ(b.a.size(), 2u);
  EXPECT_EQ(b.a[0].n, 140.36e6);
  EXPECT_EQ(b.a[1].n, 149.77e6);
  for (const char* key : {"band_10db_open", "band_10db_file_end"}) {
    ASSERT_EQ(j[key].a.size(), 2u) << key;
    EXPECT_TRUE(j[key].a[0].b && j[key].a[1].b) << key;
  }
  // The sweep itself: above 10 dB on the last measured point before each
  // end, below it on the model's first point after it.
  const auto& rows = j["sweep"].a;
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    if (rows[i]["measured_load"].b == rows[i + 1]["measured_load"].b) continue;
    const Json& measured = rows[i]["measured_load"].b ? rows[i] : rows[i + 1];
    const Json& model = rows[i]["measured_load"].b ? rows[i + 1] : rows[i];
    EXPECT_GT(measured["return_loss_db"].n, 10) << measured["f_hz"].n;
    EXPECT_LT(model["return_loss_db"].n, 10) << model["f_hz"].n;
  }
  const std::string& html = r.files.at(".html");
  EXPECT_NE(cell(html, "Bandwidth, return loss &ge; 10 dB")
                .find("below 140.360 to above 149.770 MHz: more than 9.410 MHz"),
            std::string::npos)
      << cell(html, "Bandwidth, return loss &ge; 10 dB");
  EXPECT_NE(html.find("past the end of the measured load (ends.s1p)"), std::string::npos);
  EXPECT_NE(html.find("shaded: the load's f0 model stands in for its measurement"),
            std::string::npos);
  EXPECT_NE(html.find("fill=\"#f3e3c8\""), std::string::npos);
  EXPECT_NE(html.find("stroke=\"#c07000\""), std::string::npos);
}

// The netlist as the README says to run it, `ngspice -b file.cir`: a clean
// exit with the record's return loss at f0 and its sweep, for a lossy
// design (network A with its coil realised) and a lossless one.
TEST(Netlist, TheDocumentedBatchRunEndsWithStatusZeroAndTheRecordsFigures) {
  if (!zv::test::haveSimulator()) GTEST_SKIP() << "ngspice is not on PATH";
  const char* const designs[] = {
      "x145\nANT\nzs50\n0\nnnBFR96\nzs10\n-5\nna3\n0\nnc6\n10\n500\n\x10",
      "x145\nANT\nzs50\n0\nnnDEV\nzs10\n-5\nnb4\n0\nn\x10",
  };
  int k = 0;
  for (const char* keys : designs) {
    const BatchRun r = runIn(keys, "doc" + std::to_string(k));
    ASSERT_TRUE(r.files.count(".cir") && r.files.count(".json")) << r.err;
    const Json j = record(r);
    const zv::test::SimulatorRun run =
        zv::test::simulateNetlist(r.files.at(".cir"), "doc" + std::to_string(k++));
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(zv::test::warningLines(run.log).empty()) << run.log;
    ASSERT_TRUE(run.meas.count("rl_f0")) << run.log;
    const double rl = j["return_loss_f0_db"].n;
    if (rl >= 99.9)
      EXPECT_GT(run.meas.at("rl_f0"), 60);
    else
      EXPECT_NEAR(run.meas.at("rl_f0"), rl, 0.005);
    ASSERT_EQ(run.rows.size(), j["sweep"].a.size());
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
      const double jr = j["sweep"].a[i]["return_loss_db"].n;
      EXPECT_NEAR(run.rows[i][0], j["sweep"].a[i]["f_hz"].n, 1e-3 * run.rows[i][0]);
      if (jr < 60) {
        EXPECT_NEAR(-run.rows[i][1], jr, 0.01) << run.rows[i][0];
      }
    }
  }
}

// The return loss at f of the record's elements from the load to the
// device, each at `value(element)` with its stray inductance and, where it
// has a Qu and `losses`, the series resistance |X(f0)| / Qu: the test's own
// ladder walk.
template <class Value>
double ladderReturnLoss(const Json& j, double f, Value value, bool losses) {
  const double f0 = j["frequency_hz"].n, w = 2 * kPi * f, w0 = 2 * kPi * f0;
  Complex z = modelAt(j["load"]["model"], f);
  for (const Json& e : j["elements"].a) {
    const std::string& kind = e["kind"].s;
    const double v = value(e), ls = e["stray_h"].n;
    const bool coil = kind.find("_l") != std::string::npos;
    auto x = [&](double om) { return coil ? om * v : -1 / (om * v) + om * ls; };
    const double r = losses && e.find("qu") ? std::fabs(x(w0)) / e["qu"].n : 0;
    const Complex zb(r, x(w));
    if (kind.rfind("shunt", 0) == 0)
      z = z * zb / (z + zb);
    else
      z += zb;
  }
  const Complex zd = modelAt(j["device"]["model"], f);
  return -20 * std::log10(std::abs((z - std::conj(zd)) / (z + zd)));
}

// Every figure says what it includes: the E24 return loss lossless and with
// the losses, each as the test's own ladder gives it from the record's E24
// values; a load typed as a pure resistance modelled as one; the frequency
// in every file as typed, the Touchstone grid round.
TEST(Figures, TheE24ReturnLossIsGivenLosslessAndWithTheLosses) {
  const BatchRun r = runIn(
      "x8.249\nCoax\nzp347\nc-16.3\nnnPA\nzs159\n15.2\nnay7.9\n3.5\n6.9\n3.8\nnc3.8\n5\n233\nnn\x10"
      "qqq\n\nq",
      "e24");
  const Json j = record(r);
  std::vector<double> e24;
  for (const Json& p : j["e24"]["parts"].a) e24.push_back(p["value"].n);
  ASSERT_EQ(e24.size(), j["elements"].a.size());
  const double f0 = j["frequency_hz"].n;
  std::size_t k = 0;
  auto rounded = [&](const Json&) { return e24[k++ % e24.size()]; };
  const double plain = ladderReturnLoss(j, f0, rounded, false);
  const double lossy = ladderReturnLoss(j, f0, rounded, true);
  EXPECT_NEAR(j["e24"]["return_loss_db"].n, plain, 1e-6);
  EXPECT_NEAR(j["e24"]["return_loss_with_losses_db"].n, lossy, 1e-6);
  EXPECT_NEAR(plain, 41.2, 0.05);
  EXPECT_LT(lossy, 23);
  EXPECT_NE(r.files.at(".html").find("E24 value: <b>" + zv::fixed(plain, 0, 1) +
                                     " dB</b> with the parts lossless, <b>" +
                                     zv::fixed(lossy, 0, 1) + " dB</b> with the losses"),
            std::string::npos);
}

TEST(Figures, AResistiveLoadAndTheTypedFrequencyAreWrittenAsTyped) {
  const BatchRun r = runIn("x145\nANT\nzs50\n0\nnnDEV\nzs10\n-5\nnb4\n0\nn\x10qqq\n\nq", "typed");
  ASSERT_TRUE(r.files.count(".json") && r.files.count(".s2p") && r.files.count(".cir")) << r.err;
  const Json j = record(r);
  EXPECT_EQ(j["frequency_hz"].n, 145e6);
  EXPECT_EQ(j["load"]["model"]["c_f"].kind, Json::Null);
  EXPECT_EQ(j["load"]["model"]["l_h"].kind, Json::Null);
  EXPECT_NE(
      r.files.at(".html").find("Load model around f0</td><td>series form: 50.000 &Omega;</td>"),
      std::string::npos);
  EXPECT_NE(r.files.at(".cir").find("* Load model: series form, its resistance.\n"),
            std::string::npos);
  EXPECT_NE(r.files.at(".cir").find("\nac lin 1 145000000 145000000\n"), std::string::npos);
  const std::string& s2p = r.files.at(".s2p");
  EXPECT_NE(s2p.find("matching network B at 145000000 Hz\n"), std::string::npos);
  // 0.7 f0 to 1.3 f0 in 240 steps: 362.5 kHz apart, whole hertz.
  std::istringstream in(s2p);
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '!' || line[0] == '#') continue;
    const double f = std::stod(line);
    EXPECT_EQ(f, 101.5e6 + 362500.0 * rows) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 241);
}

// The load and the device in the record and the netlist are the values
// typed, in each form of entry, without the 1e-06 stand-ins the dialogues
// compute with for typed zeros; a side compensated by C4 or C3 is used with
// no reactance (not its marker's 1e-06 or -1e-12). The netlist with these
// ends still simulates as the match the screen shows.
TEST(Figures, TheLoadAndTheDeviceAreWrittenAsTypedInEveryForm) {
  const struct {
    const char* name;
    const char* keys;
    Complex load, device;          // as typed, series form
    Complex loadUsed, deviceUsed;  // as the network matched them
    double rLoad, rDevice;         // the netlist's resistors of the models
  } cases[] = {
      {"series",
       "x145\nANT\nzs50\n0\nnnDEV\nzs10\n-5\nnb4\n0\nn\x10",
       {50, 0},
       {10, -5},
       {50, 0},
       {10, -5},
       50,
       10},
      // 200 || j150 is 72 + j96, 30 || -j40 is 19.2 - j14.4.
      {"parallel",
       "x145\nANT\nzp200\nr150\nnnDEV\nzp30\nr-40\nnb4\n0\nn\x10",
       {72, 96},
       {19.2, -14.4},
       {72, 96},
       {19.2, -14.4},
       200,
       30},
      // A zero reflection is 50 ohm, 0.5 at 0 degrees 150 ohm, both real.
      {"reflection",
       "x145\nANT\nsn0\n0\nnnDEV\nson0.5\n0\nnd2\n0\nn\x10",
       {50, 0},
       {150, 0},
       {50, 0},
       {150, 0},
       50,
       150},
      // C4 leaves the load's parallel resistance (30^2 + 40^2) / 30, C3 the
      // device's (8^2 + 12^2) / 8, each with no reactance.
      {"compensated",
       "x100\nload\nzs30\n40\nnndut\nzs8\n12\nnay1.5\n3\n2\n4\n\x10",
       {30, 40},
       {8, 12},
       {2500.0 / 30, 0},
       {26, 0},
       30,
       8},
  };
  int k = 0;
  for (const auto& c : cases) {
    const BatchRun r = runIn(c.keys, "astyped" + std::to_string(k++));
    ASSERT_TRUE(r.files.count(".json") && r.files.count(".cir")) << c.name << r.err;
    const Json j = record(r);
    auto expectSide = [&](const Json& z, Complex want, double tol, const char* what) {
      EXPECT_NEAR(z["r_ohm"].n, want.real(), tol) << c.name << " " << what;
      EXPECT_NEAR(z["x_ohm"].n, want.imag(), tol) << c.name << " " << what;
      if (want.imag() == 0) {
        EXPECT_EQ(z["x_ohm"].n, 0) << c.name << " " << what;
      }
    };
    expectSide(j["load"]["entered"], c.load, 1e-12, "load");
    expectSide(j["device"]["entered"], c.device, 1e-12, "device");
    // The compensated sides are computed from the stand-in values.
    expectSide(j["load"]["used"], c.loadUsed, 1e-5, "load used");
    expectSide(j["device"]["used"], c.deviceUsed, 1e-5, "device used");
    const std::string& cir = r.files.at(".cir");
    for (const auto& [name, value] : {std::pair{"Rload", c.rLoad}, std::pair{"Rdev", c.rDevice}}) {
      bool found = false;
      for (const NetlistPart& p : passiveParts(cir))
        if (p.name == name) {
          found = true;
          EXPECT_EQ(p.value, value) << c.name << " " << name;
        }
      EXPECT_TRUE(found) << c.name << " " << name << "\n" << cir;
    }
    EXPECT_EQ(j["return_loss_f0_lossless_db"].n, 99.9) << c.name;
    if (zv::test::haveSimulator()) {
      EXPECT_GT(zv::test::simulatedReturnLoss(cir, "astyped" + std::to_string(k)), 60) << c.name;
    }
  }
}

// Network C asks C4's stray inductance after its passes: the record is of
// C4 as corrected for it, as the screen shows it. The fitted part in series
// with its stray gives C4's reactance, the screen's Xc4, at f0.
TEST(Figures, NetworkCsRecordHasC4WithTheStrayTypedAfterThePasses) {
  const BatchRun r = runIn(
      "x9.549\nL\nzs1280\n17.6\nnnBFR96\nzs6.47\n97.5\nnc8.4\n15.8\n6.8\nn7.6\n\x10", "c4stray");
  ASSERT_TRUE(r.files.count(".json") && r.files.count(".txt")) << r.err;
  EXPECT_NE(r.files.at(".txt").find(" Lstray = 7.6 nH:"), std::string::npos) << r.files.at(".txt");
  EXPECT_NE(r.files.at(".txt").find(" Xc4 = 93108.5 Ohm"), std::string::npos);
  const Json j = record(r);
  const Json& c4 = j["elements"].a.at(0);
  ASSERT_EQ(c4["name"].s, "C4");
  EXPECT_EQ(c4["stray_h"].n, 7.6e-9);
  const double w = 2 * kPi * j["frequency_hz"].n;
  const double x = w * 7.6e-9 - 1 / (w * c4["fitted_value"].n);
  EXPECT_NEAR(x, -93108.5, 0.05);
  EXPECT_NE(r.files.at(".cir").find(" 7.6e-09 ; stray inductance\n"), std::string::npos);
}

// Network W has no Qm: its record and page show none, whatever a network D
// before it left.
TEST(Figures, NetworkWsRecordHasNoQm) {
  const BatchRun r = runIn(kNegativeInductorW2, "noqm");
  EXPECT_EQ(record(r).find("qm"), nullptr);
  EXPECT_EQ(r.files.at(".html").find("<td>Qm</td>"), std::string::npos);
}

// The page names the program, the time of the print-screen and the design
// above the screen, and the comment typed at the print pause is the page's
// text and the record's `comment`.
TEST(Figures, ThePageStatesTheProgramTheTimeTheDesignAndTheComment) {
  const BatchRun r =
      runIn("x145\nANT\nzs50\n0\nnnDEV\nzs10\n-5\nnb4\n0\nnnnnn\n\nTuned <2 m>\x10\nq", "comment");
  ASSERT_TRUE(r.files.count(".json") && r.files.count(".html")) << r.err;
  const Json j = record(r);
  EXPECT_EQ(j["comment"].s, "Tuned <2 m>");
  const std::string& html = r.files.at(".html");
  const std::size_t screen = html.find("<section><pre");
  // The time of the capture's own name, in the clock's form.
  const std::string& t = j["title"].s;  // zarvolin-YYYYMMDD-HHMMSS
  const std::string when = t.substr(15, 2) + "." + t.substr(13, 2) + "." + t.substr(9, 4) + " " +
                           t.substr(18, 2) + ":" + t.substr(20, 2) + ":" + t.substr(22, 2);
  const std::size_t summary =
      html.find("<p><b>ZARVOLIN " + j["version"].s + "</b>, " + when +
                ". Network B at 145.000000 MHz: load ANT 50.000 + j0.000 &Omega;, device DEV "
                "10.000 &minus; j5.000 &Omega;, working Q 4.00.</p>");
  ASSERT_NE(summary, std::string::npos) << html.substr(0, 1200);
  EXPECT_LT(summary, screen);
  const std::size_t comment = html.find("<p>Comment: Tuned &lt;2 m&gt;</p>");
  EXPECT_LT(comment, screen);
  // A print-screen elsewhere carries no comment.
  const BatchRun plain = runIn("x145\nANT\nzs50\n0\nnnDEV\nzs10\n-5\nnb4\n0\n12\x10", "nocomment");
  EXPECT_EQ(record(plain)["comment"].s, "");
  EXPECT_EQ(plain.files.at(".html").find("<p>Comment:"), std::string::npos);
}

// Every point of a measured load the sweep uses is checked as f0's are: a
// point out of the range a typed entry allows (an open, |S11| = 1, or an
// |S11| of 1e300) is not used; from its neighbour below to its neighbour
// above the load's model stands in, the rows are marked, and the page says
// which point. There the sweep is the test's own ladder walk with the model.
TEST(MeasuredLoad, APointOutOfRangeIsNotUsedAndThePageSaysWhich) {
  const struct {
    const char* point;
    const char* why;
  } cases[] = {{"101.5 1 0", "|S11| of 1 has no impedance"}, {"101.5 1e300 0", "|S11| above 100"}};
  int k = 0;
  for (const auto& c : cases) {
    const std::string file = std::string("# MHz S MA R 50\n") + c.point +
                             "\n130 0.2 -60\n145 0.2 -60\n160 0.2 -60\n188.5 0.2 -60\n";
    const BatchRun r =
        runIn("x145\nANT\ntm.s1p\nnnBFR96\nzs10\n-5\nna3\n0\nnc6\n10\n500\nnnnn\n\nc\x10\nq",
              "pt" + std::to_string(k++), {{"m.s1p", file}});
    const Json j = record(r);
    int modelled = 0;
    for (const Json& row : j["sweep"].a) {
      const double f = row["f_hz"].n;
      EXPECT_EQ(row["measured_load"].b, f >= 130e6) << c.point << " " << f;
      if (f >= 130e6) continue;
      ++modelled;
      const double rl = ladderReturnLoss(
          j, f, [](const Json& e) { return e["fitted_value"].n; }, true);
      EXPECT_NEAR(row["return_loss_db"].n, rl, 1e-6) << c.point << " " << f;
      EXPECT_LT(row["vswr"].n, 999) << c.point << " " << f;
    }
    EXPECT_GT(modelled, 10) << c.point;
    const std::string& html = r.files.at(".html");
    EXPECT_NE(html.find("The measured point at 101.500 MHz (" + std::string(c.why) +
                        ") is out of the range a typed entry allows and not used: from 101.500 to "
                        "130.000 MHz the f0 model stands in"),
              std::string::npos)
        << c.point;
    EXPECT_NE(html.find("<td>101.500 *</td><td>3.0</td>"), std::string::npos) << c.point;
  }
}

}  // namespace
