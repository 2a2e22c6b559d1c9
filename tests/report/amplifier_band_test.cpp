// The amplifier across its device file's band: the device's stability at
// every point of the file, and the amplifier as built with its L-match
// sections, each against a computation of its own written here.
#include "report/amplifier_band.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "../test_support.h"
#include "amplifier/conjugate_match.h"
#include "amplifier/gain_circles.h"
#include "amplifier/l_match.h"
#include "amplifier/shunt_resistor.h"
#include "amplifier/two_port.h"
#include "batch_run.h"
#include "entry/s_parameters.h"
#include "entry/touchstone.h"
#include "json_reader.h"
#include "markup_check.h"
#include "report/design_report.h"
#include "report/json_record.h"
#include "report/report_capture.h"
#include "screen/format.h"
#include "simulator.h"

namespace zv::report {
namespace {

namespace fs = std::filesystem;
using C = std::complex<double>;
using zv::report::test::markupFault;

C deg(double m, double a) { return std::polar(m, a * 3.14159265358979323846 / 180); }

// Published figures of the standard textbook HFET at 2 GHz, and a device
// whose K of 1.25 alone would call it stable while |Delta| = 2 and mu = 0.5.
TEST(BandStability, PublishedFiguresAndAKThatAloneWouldMislead) {
  struct Case {
    C s11, s12, s21, s22;
    double delta, K, mu, muPrime;
    bool mag;
  };
  const Case cases[] = {
      {deg(0.894, -60.6), deg(0.020, 62.4), deg(3.122, 123.6), deg(0.781, -27.6), 0.696, 0.607,
       0.863, 0.933, false},
      {0, 0.5, 4, 0, 2, 1.25, 0.5, 0.5, false},
  };
  for (const Case& c : cases) {
    const PointStability p = pointStability(c.s11, c.s12, c.s21, c.s22);
    EXPECT_NEAR(p.deltaMag, c.delta, 5e-4);
    EXPECT_NEAR(p.K, c.K, 5e-4);
    EXPECT_NEAR(p.mu, c.mu, 5e-4);
    EXPECT_NEAR(p.muPrime, c.muPrime, 5e-4);
    EXPECT_LT(p.mu, 1);  // potentially unstable, both
    EXPECT_EQ(p.magDb.has_value(), c.mag);
    ASSERT_TRUE(p.msgDb);
    EXPECT_NEAR(*p.msgDb, 10 * std::log10(std::abs(c.s21) / std::abs(c.s12)), 1e-12);
  }
}

// ---- An independent reference: the chain (ABCD) matrix of every stage ----

struct Abcd {
  C a, b, c, d;
  Abcd operator*(const Abcd& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
  }
};
Abcd fromS(const DevicePoint& p) {
  const C s11 = p.s11, s12 = p.s12, s21 = p.s21, s22 = p.s22;
  const double z0 = 50;
  return {((1.0 + s11) * (1.0 - s22) + s12 * s21) / (2.0 * s21),
          z0 * ((1.0 + s11) * (1.0 + s22) - s12 * s21) / (2.0 * s21),
          ((1.0 - s11) * (1.0 - s22) - s12 * s21) / (2.0 * s21 * z0),
          ((1.0 - s11) * (1.0 + s22) + s12 * s21) / (2.0 * s21)};
}
Abcd series(C z) { return {1, z, 0, 1}; }
Abcd shunt(C y) { return {1, 0, y, 1}; }
C gamma50(C z) { return (z - 50.0) / (z + 50.0); }

// Potentially unstable: some passive load makes the input's resistance
// negative, or some passive source the output's, searched over the chart.
bool negativeResistanceSomewhere(const DevicePoint& p) {
  const Abcd t = fromS(p);
  for (int ri = 1; ri <= 20; ++ri)
    for (int k = 0; k < 1440; ++k) {
      const C g = std::polar(ri / 20.0, k * 2 * 3.14159265358979323846 / 1440);
      const C z = 50.0 * (1.0 + g) / (1.0 - g);
      const C zin = (t.a * z + t.b) / (t.c * z + t.d);
      const C zout = (t.d * z + t.b) / (t.c * z + t.a);
      if (zin.real() < 0 || zout.real() < 0) return true;
    }
  return false;
}

std::vector<FrequencyRange> rangesOf(const std::vector<double>& f, const std::vector<bool>& flag) {
  std::vector<FrequencyRange> out;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (!flag[i]) continue;
    std::size_t j = i;
    while (j + 1 < f.size() && flag[j + 1]) ++j;
    out.push_back({f[i], f[j]});
    i = j;
  }
  return out;
}

// A transistor whose gain falls with frequency: unconditionally stable at
// 150 MHz, potentially unstable below about 50 MHz where |S21| is large.
// Noise data from 40 MHz up.
std::string fallingGainFile() {
  std::ostringstream o;
  o << "! falling gain\n# MHz S MA R 50\n";
  for (double f :
       {10.0, 15.0, 20.0, 30.0, 40.0, 50.0, 60.0, 80.0, 100.0, 120.0, 150.0, 180.0, 220.0}) {
    const double s21 = 20 * std::pow(10 / f, 0.77);
    o << f << " 0.6 " << -0.3 * f << " " << s21 << " " << 150 - 0.2 * f << " 0.05 " << 60 - 0.1 * f
      << " 0.5 " << -0.2 * f << "\n";
  }
  for (double f : {40.0, 100.0, 150.0, 220.0})
    o << f << " " << 0.6 + f / 500 << " 0.4 " << 20 + f / 5 << " 0.3\n";
  return o.str();
}

struct Designed {
  AmplifierRecord rec;
  std::string screen;
};

// The file read at the prompt at 150 MHz and the design carried on the
// dialogues' own way: the conjugate match, or the gain design with `gain`
// (the load typed on its circle; MAG is 10.9 dB), then the L-match sections on screen.
Designed design(const std::string& path, std::optional<double> gain) {
  zv::test::ScriptedSession t(path + "\ni");
  t.s.st.freq = workingFrequency(150e6);
  t.s.st.freq.omega = 2 * 3.14159265358979323846 * 150e6;
  t.s.st.Rl = 50;
  enterTouchstoneFile(t.s);
  computeStability(t.s);
  designConjugateMatch(t.s);
  if (gain) {
    const SParams sp = t.s.st.sWorking;
    const std::optional<GainCircle> c = gainCircleOf(sp, stabilityOf(sp), *gain);
    EXPECT_TRUE(c);
    if (!c) return {};
    // The point of the circle nearest the chart's centre that an output
    // section of this form can present, of angle 0 to 180 degrees as typed.
    const C centre = std::polar(c->centre, c->centreDeg * 3.14159265358979323846 / 180);
    C g = 2;
    for (int k = 0; k < 3600; ++k) {
      const C p = centre + std::polar(c->radius, k * 3.14159265358979323846 / 1800);
      if (p.imag() < 0 || std::abs(p) >= std::abs(g)) continue;
      if (lSectionOf(std::abs(p), -std::arg(p), 50, 150e6).fault == LMatchFault::None) g = p;
    }
    EXPECT_LT(std::abs(g), 1);
    t.type(fixed(*gain, 0, 2) + "\n" + fixed(std::abs(g), 0, 7) + "\n" +
           fixed(std::arg(g) * 180 / 3.14159265358979323846, 0, 7) + "\n");
    designForGain(t.s);
  }
  designLMatch(t.s);
  EXPECT_TRUE(t.s.st.record.amplifier);
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += t.row(row) + "\n";
  return {*t.s.st.record.amplifier, screen};
}

class BuiltBand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zv-band-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    path = (dir / "falling.s2p").string();
    std::ofstream(path) << fallingGainFile();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string path;
};

// Stable at f0, potentially unstable lower down: the unstable range is the
// one a search of the chart for a negative resistance finds; the amplifier
// as built, cascaded stage by stage in chain matrices, has the loop
// products, transducer gain and return losses the report gives, and could
// oscillate exactly where the loops reach 1.
TEST_F(BuiltBand, UnstableAndRiskRangesAgreeWithAChainMatrixCascade) {
  const Designed d = design(path, std::nullopt);
  const AmplifierRecord& a = d.rec;
  ASSERT_EQ(a.band.size(), 13u);
  ASSERT_TRUE(a.lMatch && a.lMatch->input.exists && a.lMatch->output.exists);
  const std::optional<AmplifierBand> b = amplifierBand(a);
  ASSERT_TRUE(b && b->built);
  std::vector<double> f;
  std::vector<bool> unstable, risk;
  const LMatchRecord& m = *a.lMatch;
  for (std::size_t i = 0; i < a.band.size(); ++i) {
    const DevicePoint& p = a.band[i];
    const BandRow& r = b->rows[i];
    f.push_back(p.f);
    EXPECT_GT(std::fabs(r.st.mu - 1), 0.02) << p.f;  // no point on the edge
    unstable.push_back(negativeResistanceSomewhere(p));
    // The sections as built, at their own frequency.
    const double w = 2 * 3.14159265358979323846 * p.f;
    const Abcd in = series(C(0, -1 / (w * m.input.cSer))) * shunt(C(0, -1 / (w * m.input.lSh)));
    const Abcd out = shunt(C(0, -1 / (w * m.output.lSh))) * series(C(0, -1 / (w * m.output.cSer)));
    const double r0 = m.r0;
    const C zs = (in.d * r0 + in.b) / (in.c * r0 + in.a);      // the source seen by the device
    const C zl = (out.a * r0 + out.b) / (out.c * r0 + out.d);  // the load seen by the device
    const Abcd dev = fromS(p);
    const C zin = (dev.a * zl + dev.b) / (dev.c * zl + dev.d);
    const C zout = (dev.d * zs + dev.b) / (dev.c * zs + dev.a);
    const double loopIn = std::abs(gamma50(zs) * gamma50(zin));
    const double loopOut = std::abs(gamma50(zl) * gamma50(zout));
    EXPECT_NEAR(r.loopIn, loopIn, 1e-9 * (1 + loopIn)) << p.f;
    EXPECT_NEAR(r.loopOut, loopOut, 1e-9 * (1 + loopOut)) << p.f;
    risk.push_back(loopIn >= 1 || loopOut >= 1);
    // The whole cascade between r0 and r0: S21 and S11 of the chain.
    const Abcd all = in * dev * out;
    const C den = all.a + all.b / r0 + all.c * r0 + all.d;
    const double gt = 20 * std::log10(std::abs(2.0 / den));
    const double rlIn = -20 * std::log10(std::abs((all.a + all.b / r0 - all.c * r0 - all.d) / den));
    if (!risk.back()) {
      EXPECT_NEAR(r.gtDb, gt, 1e-6) << p.f;
      EXPECT_NEAR(r.rlInDb, std::min(rlIn, 120.0), 1e-6) << p.f;
    }
  }
  EXPECT_EQ(b->unstable, rangesOf(f, unstable));
  EXPECT_EQ(b->oscillationRisk, rangesOf(f, risk));
  // The fixture shows what it is for: stable at f0, unstable below, and a
  // build that could oscillate there.
  ASSERT_FALSE(b->unstable.empty());
  EXPECT_LT(b->unstable.back().second, 150e6);
  EXPECT_FALSE(unstable[10]);
  EXPECT_FALSE(b->oscillationRisk.empty());
  EXPECT_FALSE(b->stabilityBelowFileUnknown);  // 10 MHz is f0 / 15
}

// At f0 the transducer gain of the build is the screen's: MAG after the
// conjugate match, with both return losses high (the simulator agrees on
// the L-match netlist); after a gain design the gain typed, the input
// matched and the output left with the mismatch that design leaves.
TEST_F(BuiltBand, AtF0TheBuildGivesTheScreensGainAndMatch) {
  {
    const Designed d = design(path, std::nullopt);
    const AmplifierFigures fig = amplifierFigures(d.rec);
    ASSERT_TRUE(fig.band && fig.band->built && fig.magDb);
    const BandRow& r = fig.band->rows[10];
    ASSERT_EQ(r.f, 150e6);
    EXPECT_NEAR(r.gtDb, *fig.magDb, 1e-6);
    EXPECT_NE(d.screen.find("Max Available Gain = " + fixed(r.gtDb, 6, 2) + " dB"),
              std::string::npos)
        << d.screen;
    EXPECT_GT(r.rlInDb, 60);
    EXPECT_GT(r.rlOutDb, 60);
    ASSERT_TRUE(r.nfDb);
    double nf = 0;
    ASSERT_TRUE(noiseFigureDb(*d.rec.band[10].noise, d.rec.gammaS, nf));
    EXPECT_NEAR(*r.nfDb, nf, 1e-6);
  }
  {
    const Designed d = design(path, 9.0);
    ASSERT_TRUE(d.rec.requestedGainDb);
    const AmplifierFigures fig = amplifierFigures(d.rec);
    ASSERT_TRUE(fig.band && fig.band->built);
    ASSERT_TRUE(fig.band->inputSection && fig.band->outputSection);
    const BandRow& r = fig.band->rows[10];
    EXPECT_NEAR(r.gtDb, 9.0, 1e-4);
    EXPECT_GT(r.rlInDb, 60);
    // The output sees GammaL while it is Gamma_out = S22 + S12 S21 GS / (1 - S11 GS):
    // the mismatch |(Gamma_out - conj GammaL) / (1 - Gamma_out GammaL)|.
    const AmplifierRecord& a = d.rec;
    const C gOut = a.s22 + a.s12 * a.s21 * a.gammaS / (1.0 - a.s11 * a.gammaS);
    const double mismatch = std::abs((gOut - std::conj(a.gammaL)) / (1.0 - gOut * a.gammaL));
    EXPECT_GT(mismatch, 0.05);
    EXPECT_NEAR(r.rlOutDb, -20 * std::log10(mismatch), 1e-4);
  }
}

// The netlist of the conjugate match's sections, simulated: the match at f0
// the band's return losses claim.
TEST_F(BuiltBand, TheSimulatorFindsTheBuildsMatchAtF0) {
  if (!zv::test::haveSimulator()) GTEST_SKIP() << "ngspice is not on PATH";
  const std::string keys = "1150\nload\nzs50\n0\nnnFET\nst" + path + "\nim\x10";
  const zv::test::BatchRun r = zv::test::runIn(keys, "band-sim");
  ASSERT_TRUE(r.files.count(".cir") && r.files.count(".json")) << r.err;
  const zv::test::Json j = zv::test::JsonReader(r.files.at(".json")).parse();
  const zv::test::Json& row = j["band"].a.at(10);
  ASSERT_EQ(row["f_hz"].n, 150e6);
  const zv::test::SimulatorRun run = zv::test::simulateNetlist(r.files.at(".cir"), "band");
  ASSERT_TRUE(run.meas.count("rl_in_f0") && run.meas.count("rl_out_f0")) << run.log;
  EXPECT_GT(run.meas.at("rl_in_f0"), 60);
  EXPECT_GT(run.meas.at("rl_out_f0"), 60);
  EXPECT_GT(row["rl_in_db"].n, 60);
  EXPECT_GT(row["rl_out_db"].n, 60);
}

// A resistor put across the output at the stability step is across it at
// every frequency of the file: the band's point at f0 is the working
// S-parameters the screen uses, not the file's.
TEST_F(BuiltBand, TheShuntResistorIsAcrossTheOutputAtEveryFrequency) {
  zv::test::ScriptedSession t(path + "\n150\n");
  t.s.st.freq = workingFrequency(150e6);
  t.s.st.Rl = 50;
  enterTouchstoneFile(t.s);
  computeStability(t.s);
  const C fileS22 = t.s.st.record.amplifier->band[10].s22;
  applyShuntResistor(t.s);
  computeStability(t.s);
  const AmplifierRecord& a = *t.s.st.record.amplifier;
  ASSERT_EQ(a.band.size(), 13u);
  EXPECT_GT(std::abs(a.s22 - fileS22), 0.05);
  EXPECT_NEAR(std::abs(a.band[10].s11 - a.s11), 0, 1e-9);
  EXPECT_NEAR(std::abs(a.band[10].s12 - a.s12), 0, 1e-9);
  EXPECT_NEAR(std::abs(a.band[10].s21 - a.s21), 0, 1e-9);
  EXPECT_NEAR(std::abs(a.band[10].s22 - a.s22), 0, 1e-9);
  // Typed values afterwards leave no file behind.
  t.type("n0.5\n0\n0.05\n0\n2\n0\n0.5\n0\n");
  enterSParameters(t.s);
  computeStability(t.s);
  EXPECT_TRUE(t.s.st.record.amplifier->band.empty());
  EXPECT_FALSE(amplifierBand(*t.s.st.record.amplifier));
}

std::string text(double v, int decimals) { return fixed(v, 0, decimals); }

// The band's rows and ranges on the page as the record gives them.
void expectPageAgrees(const zv::test::Json& j, const std::string& html, const std::string& what) {
  const zv::test::Json& band = j["band"];
  ASSERT_EQ(band.kind, zv::test::Json::Array) << what;
  ASSERT_FALSE(band.a.empty()) << what;
  const bool built = band.a.front().find("gt_db") != nullptr;
  for (const zv::test::Json& r : band.a) {
    for (const auto& [key, v] : r.o)
      if (key != "mag_db" && key != "nf_db") {
        EXPECT_EQ(v.kind, zv::test::Json::Number) << what << " " << key;
      }
    auto opt = [](const zv::test::Json& v, int d) {
      return v.kind == zv::test::Json::Null ? std::string("&ndash;") : text(v.n, d);
    };
    std::string row = "<tr><td>" + text(r["f_hz"].n * 1e-6, 6) + "</td>";
    for (const char* k : {"k", "delta", "mu", "mu_prime"})
      row += "<td>" + text(r[k].n, 3) + "</td>";
    row += "<td>" + opt(r["mag_db"], 2) + "</td><td>" + opt(r["msg_db"], 2) + "</td>";
    if (built) {
      for (const char* k : {"gt_db", "rl_in_db", "rl_out_db"})
        row += "<td>" + text(r[k].n, 2) + "</td>";
      for (const char* k : {"loop_in", "loop_out"}) row += "<td>" + text(r[k].n, 3) + "</td>";
      row += "<td>" + opt(r["nf_db"], 2) + "</td>";
    }
    EXPECT_NE(html.find(row + "</tr>"), std::string::npos) << what << "\n" << row;
  }
  auto ranges = [](const zv::test::Json& rs) {
    std::string t;
    for (const zv::test::Json& r : rs.a) {
      if (!t.empty()) t += "; ";
      t += text(r.a.at(0).n * 1e-6, 6);
      if (r.a.at(1).n != r.a.at(0).n) t += "&ndash;" + text(r.a.at(1).n * 1e-6, 6);
    }
    return t.empty() ? std::string("nowhere in the file") : t + " MHz";
  };
  EXPECT_NE(html.find("(&mu; &lt; 1)</td><td>" + ranges(j["unstable_hz"]) + "</td>"),
            std::string::npos)
      << what;
  if (built) {
    EXPECT_NE(html.find("&ge; 1)</td><td>" + ranges(j["oscillation_risk_hz"]) + "</td>"),
              std::string::npos)
        << what;
  }
  EXPECT_EQ(j["stability_below_file_unknown"].kind, zv::test::Json::Bool);
  EXPECT_EQ(html.find("stability below it is unknown") != std::string::npos,
            j["stability_below_file_unknown"].b)
      << what;
}

// Random files, zero transmissions, reflections above 1 and random sections
// (missing, or of any size, from any resistance): every figure of the band
// is a number, on the page and in the record that follows the schema.
TEST(BandRandom, EveryFigureOfRandomFilesAndSectionsIsANumber) {
  std::ifstream sin(std::string(ZV_SOURCE_DIR) + "/docs/design-record.schema.json");
  const zv::test::Json schema =
      zv::test::JsonReader(std::string((std::istreambuf_iterator<char>(sin)), {})).parse();
  std::mt19937 rng(23);
  auto u = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto coin = [&](double p) { return u(0, 1) < p; };
  auto refl = [&](double top) { return std::polar(coin(0.1) ? 0.0 : u(0, top), u(-3.14, 3.14)); };
  for (int trial = 0; trial < 300; ++trial) {
    AmplifierRecord a;
    a.f0 = 100e6;
    double f = u(1e5, 1e8);
    const int points = 1 + static_cast<int>(u(0, 30));
    for (int i = 0; i < points; ++i) {
      DevicePoint p{
          f,         refl(1.3),   coin(0.2) ? C(0) : refl(1), coin(0.2) ? C(0) : refl(100),
          refl(1.3), std::nullopt};
      if (coin(0.5)) p.noise = NoiseParams{u(0, 5), refl(0.99), coin(0.1) ? 0 : u(0, 100)};
      a.band.push_back(p);
      f *= u(1.001, 2);
    }
    const DevicePoint& p0 = a.band.front();
    a.s11 = p0.s11;
    a.s12 = p0.s12;
    a.s21 = p0.s21;
    a.s22 = p0.s22;
    a.K = pointStability(a.s11, a.s12, a.s21, a.s22).K;
    a.matched = coin(0.8);
    a.gammaS = refl(0.99);
    a.gammaL = refl(0.99);
    if (coin(0.8)) {
      auto section = [&] {
        LMatchSection sec;
        sec.exists = coin(0.8);
        if (!sec.exists) sec.fault = "Rp <= Rl";
        sec.cSer = std::pow(10.0, u(-15, -6));
        sec.lSh = std::pow(10.0, u(-11, -3));
        return sec;
      };
      a.lMatch = LMatchRecord{u(0.5, 500), a.f0, section(), section()};
    }
    ReportInput in;
    in.amplifier = a;
    const BuiltReport built = buildReport(in);
    ASSERT_TRUE(built.amplifier && built.amplifier->band);
    const AmplifierBand& b = *built.amplifier->band;
    for (const BandRow& r : b.rows) {
      for (double v : {r.st.K, r.st.deltaMag, r.st.mu, r.st.muPrime, r.gtDb, r.rlInDb, r.rlOutDb,
                       r.loopIn, r.loopOut})
        ASSERT_TRUE(std::isfinite(v)) << trial;
      if (r.nfDb) {
        ASSERT_TRUE(std::isfinite(*r.nfDb)) << trial;
      }
    }
    const std::string html = reportHtml(built, "t", "<pre></pre>");
    const std::string band = html.substr(html.find("Across the device file"));
    EXPECT_EQ(markupFault(html, true), "") << trial;
    for (const char* bad : {"nan", "inf"}) EXPECT_EQ(band.find(bad), std::string::npos) << trial;
    const zv::test::Json j = zv::test::JsonReader(designRecordJson(built, "t")).parse();
    const std::vector<std::string> errors = zv::test::SchemaCheck(schema).check(j);
    EXPECT_TRUE(errors.empty()) << trial << ": " << errors.front();
    expectPageAgrees(j, html, std::to_string(trial));
  }
}

// Every two-port file under tests/ through the binary, at a frequency inside
// it: right after the stability figures, and with the conjugate match and
// its L-match sections where the device is stable there. Every figure is a
// number, the record follows the schema and the page shows its figures; a
// typed device says that only f0 is known.
TEST(BandReport, TheBinaryWithEveryFileGivesFiniteFiguresOnThePageAndInTheRecord) {
  std::ifstream sin(std::string(ZV_SOURCE_DIR) + "/docs/design-record.schema.json");
  const zv::test::Json schema =
      zv::test::JsonReader(std::string((std::istreambuf_iterator<char>(sin)), {})).parse();
  int runs = 0, built = 0;
  for (const auto& e : fs::directory_iterator(fs::path(ZV_SOURCE_DIR) / "tests" / "touchstone")) {
    if (e.path().extension() != ".s2p") continue;
    TouchstoneData data;
    TouchstoneError err;
    ASSERT_TRUE(readTouchstoneFile(e.path().string(), 2, data, err)) << e.path();
    const double f0 = std::sqrt(data.points.front().frequency * data.points.back().frequency);
    const std::string head =
        "1" + text(f0 * 1e-6, 6) + "\nload\nzs50\n0\nnnFET\nst" + e.path().string() + "\n";
    for (const std::string& tail : {std::string("\x10"), std::string("im\x10")}) {
      const zv::test::BatchRun r = zv::test::runIn(head + tail, "band-files");
      if (!r.files.count(".json")) continue;  // unstable there: no conjugate match to take
      const std::string what = e.path().filename().string() + " " + std::to_string(tail.size());
      const zv::test::Json j = zv::test::JsonReader(r.files.at(".json")).parse();
      const std::vector<std::string> errors = zv::test::SchemaCheck(schema).check(j);
      EXPECT_TRUE(errors.empty()) << what << ": " << errors.front();
      const std::string& html = r.files.at(".html");
      EXPECT_EQ(markupFault(html, true), "") << what;
      for (const char* bad : {"nan", "inf", "NaN", "Inf"})
        EXPECT_EQ(html.find(bad), std::string::npos) << what;
      ASSERT_EQ(j["band"].a.size(), data.points.size()) << what;
      expectPageAgrees(j, html, what);
      ++runs;
      built += j["band"].a.front().find("gt_db") != nullptr;
    }
  }
  // Each file twice: every one is stable at its middle frequency.
  EXPECT_GE(runs, 10);
  EXPECT_GT(built, 0);
  const zv::test::BatchRun typed = zv::test::runIn(
      "1100\nload\nzs50\n0\nnnFET\nsfn0.6\n-60\n0.04\n50\n4\n120\n0.7\n-25\nim\x10", "band-typed");
  ASSERT_TRUE(typed.files.count(".json"));
  const zv::test::Json j = zv::test::JsonReader(typed.files.at(".json")).parse();
  for (const char* k :
       {"band", "unstable_hz", "oscillation_risk_hz", "stability_below_file_unknown"})
    EXPECT_EQ(j[k].kind, zv::test::Json::Null) << k;
  EXPECT_NE(typed.files.at(".html").find("The S-parameters were typed: only f0 is known"),
            std::string::npos);
}

}  // namespace
}  // namespace zv::report
