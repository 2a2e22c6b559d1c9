// Matching across a band: the Bode-Fano bound against published figures,
// and the band section of a design's page and record through the binary,
// its worst return loss checked by a ladder computed here from the record.
#include "report/band_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "batch_run.h"
#include "json_reader.h"
#include "networks/network_roads.h"
#include "report/best_q.h"
#include "report/built_circuit.h"
#include "report/design_report.h"
#include "report/json_record.h"
#include "screen/format.h"
#include "state/constants.h"

namespace {

using zv::report::bodeFanoBoundDb;
using zv::report::Termination;
using zv::report::vswrOfReturnLoss;
using Complex = std::complex<double>;

// The textbook cases: the bound for each of the four two-element loads.
TEST(BodeFano, TheBoundGivesThePublishedFigures) {
  struct Case {
    const char* what;
    Termination t;
    double f1, f2;      // Hz
    double rlDb, vswr;  // vswr 0: not published
  };
  auto series = [](double r, double l, double c) {
    Termination t;
    t.R = r;
    t.L = l;
    t.C = c;
    return t;
  };
  Termination rcPar = series(50, 0, 318.31e-12);
  rcPar.parallel = true;
  const Case cases[] = {
      {"series RC 15 ohm, 0.5 pF", series(15, 0, 0.5e-12), 8e9, 18e9, 18.52, 1.269},
      {"series RL 40 ohm, 120 nH", series(40, 120e-9, 0), 295e6, 405e6, 13.16, 0},
      {"parallel RC 50 ohm, 318.31 pF", rcPar, 90e6, 110e6, 13.64, 1.525},
  };
  for (const Case& c : cases) {
    const std::optional<double> rl = bodeFanoBoundDb(c.t, c.f1, c.f2);
    ASSERT_TRUE(rl) << c.what;
    EXPECT_NEAR(*rl, c.rlDb, 0.005) << c.what;
    if (c.vswr > 0) {
      EXPECT_NEAR(vswrOfReturnLoss(*rl), c.vswr, 0.0005) << c.what;
    }
  }
  // Parallel RL is the dual of series RC: with L = C R0^2 and R = R0^2 / R
  // its integral pi L / R is pi R C again.
  Termination rlPar;
  rlPar.parallel = true;
  rlPar.R = 2500.0 / 15;
  rlPar.L = 0.5e-12 * 2500;
  EXPECT_NEAR(*bodeFanoBoundDb(rlPar, 8e9, 18e9), 18.52, 0.005);
  // No reactance, no bound; a reactance with no resistance, nothing.
  EXPECT_FALSE(bodeFanoBoundDb(series(50, 0, 0), 1e6, 2e6));
  EXPECT_EQ(*bodeFanoBoundDb(series(0, 1e-6, 0), 1e6, 2e6), 0.0);
}

// Random designs of every network across random bands, built as a
// print-screen builds them: no design's worst return loss across the band
// beats the Bode-Fano bound of its load or its device, and the best working
// Q's design is at least as good as the design itself and as every answer
// on a fine grid of the range the road takes.
TEST(BestQ, NoDesignBeatsTheBoundAndTheBestBeatsEveryAnswerOfAFineGrid) {
  using namespace zv;
  std::mt19937_64 rng(20270102);
  auto u = [&rng] { return static_cast<double>(rng() >> 11) * 0x1.0p-53; };
  std::set<char> networks;
  int checked = 0, below = 0;
  for (int n = 0; n < 600 && checked < 48; ++n) {
    const char net = "abcdew"[rng() % 6];
    const double hz = (1 + 999 * u()) * 1e6;
    const Complex zl(5 + 250 * u(), -200 + 400 * u()), zd(5 + 250 * u(), -200 + 400 * u());
    const RoadPorts ports = roadPortsAt(hz, zl, zd);
    RoadAnswers a;
    a.wantC3 = u() < 0.5;
    a.CtPf = 40 * u();
    a.LstrayNh = u() < 0.5 ? 0 : 3 * u();
    a.LstrayC3Nh = 2 * u();
    a.LstrayC4Nh = 2 * u();
    // The least Q the road takes, from a road it refuses; then one above.
    const Road probe = designRoad(net, ports, a);
    const double least = net == 'c' ? probe.c.minDesignQ : probe.Qm;
    a.workingQ = (least + 0.05) * (1 + 4 * u());
    const Road r = designRoad(net, ports, a);
    if (!r.built) continue;
    NetworkRecord rec;
    rec.network = net;
    rec.variant = r.ladder.variant;
    rec.f0 = ports.omega / zv::kTwoPi;
    rec.loadEntered = rec.loadUsed = zl;
    rec.devEntered = rec.devUsed = zd;
    rec.parts = roadParts(r);
    rec.c4Used = r.load.useC4;
    rec.c3Used = r.device.c3Used;
    rec.workingQ = r.workingQ;
    rec.Qm = r.Qm;
    rec.road = roadRecord(r);
    const double width = 0.01 + 0.9 * u(), at = 0.2 + 0.6 * u();
    rec.bandLoHz = rec.f0 * (1 - width * at);
    rec.bandHiHz = rec.bandLoHz + width * rec.f0;
    const report::BuiltCircuit c = report::buildCircuit(rec);
    ASSERT_TRUE(c.band);
    const report::BandMatch& b = *c.band;
    const std::string what = std::string(1, net) + " at " + std::to_string(hz) + " Hz, load " +
                             std::to_string(zl.real()) + std::to_string(zl.imag()) + "j, device " +
                             std::to_string(zd.real()) + std::to_string(zd.imag()) + "j";
    ASSERT_TRUE(b.best) << what << ": " << b.bestMissing;
    const report::BestQ& best = *b.best;
    for (const auto& bound : {b.boundLoadDb, b.boundDeviceDb}) {
      if (!bound) continue;
      EXPECT_LE(b.lossless.rlDb, *bound + 1e-9) << what;
      EXPECT_LE(best.worst.rlDb, *bound + 1e-9) << what;
    }
    EXPECT_GE(best.worst.rlDb, b.lossless.rlDb - 1e-6) << what;
    EXPECT_EQ(best.belowScreenMinimum, best.q < best.screenMinimumQ * (1 - 1e-9)) << what;
    below += best.belowScreenMinimum;
    constexpr int kFine = 300;
    const report::QSearch& s = best.search;
    for (int k = 0; k <= kFine; ++k) {
      const double x = s.logScale ? s.lo * std::pow(s.hi / s.lo, static_cast<double>(k) / kFine)
                                  : s.lo + (s.hi - s.lo) * k / kFine;
      const std::optional<report::DesignAtAnswer> d = report::designAtAnswer(rec, s, x);
      if (!d) continue;
      const report::BandWorst w =
          report::worstInBand(report::partsAsBuilt(d->parts, rec.f0).parts, c.load, c.device,
                              rec.bandLoHz, rec.bandHiHz, rec.f0);
      EXPECT_LE(w.rlDb, best.worst.rlDb + 1e-3) << what << " answer " << x;
      for (const auto& bound : {b.boundLoadDb, b.boundDeviceDb})
        if (bound) {
          EXPECT_LE(w.rlDb, *bound + 1e-9) << what << " answer " << x;
        }
    }
    // The page's band and tolerance sections and the record hold numbers
    // only.
    if (checked % 4 == 0) {
      report::ReportInput in;
      in.network = rec;
      const report::BuiltReport built = report::buildReport(in);
      const std::string page = report::reportHtml(built, "t", "");
      for (const char* section : {"<h2>Across the band", "<h2>Tolerance"}) {
        const std::size_t from = page.find(section);
        ASSERT_NE(from, std::string::npos) << what;
        const std::string text = page.substr(from, page.find("</section>", from) - from);
        for (const char* bad : {"nan", "inf"})
          EXPECT_EQ(text.find(bad), std::string::npos) << what << ": " << bad;
      }
      const std::string json = report::designRecordJson(built, "t");
      for (const char* bad : {"nan", "inf", "NaN", "Infinity"})
        EXPECT_EQ(json.find(bad), std::string::npos) << what << ": " << bad;
    }
    networks.insert(net);
    ++checked;
  }
  EXPECT_EQ(checked, 48);
  EXPECT_EQ(networks.size(), 6u);
  EXPECT_GT(below, 0);
}

zv::test::Json schemaJson() {
  std::ifstream in(std::string(ZV_SOURCE_DIR) + "/docs/design-record.schema.json");
  return zv::test::JsonReader(std::string((std::istreambuf_iterator<char>(in)), {})).parse();
}

// The return loss at f of a ladder of the record's elements (the design's
// `elements` with their part to fit, or the best working Q's
// `best_q_elements` with their `value`), computed here: each element's
// branch from its kind, its value and its stray inductance; the load and
// the device from their models.
double ladderReturnLoss(const zv::test::Json& j, double f,
                        const zv::test::Json* elements = nullptr) {
  const double w = 2 * 3.141592653589793 * f;
  auto model = [w](const zv::test::Json& m) {
    const bool par = m["form"].s == "parallel";
    const double r = m["r_ohm"].kind == zv::test::Json::Number ? m["r_ohm"].n : 0;
    const double l = m["l_h"].kind == zv::test::Json::Number ? m["l_h"].n : 0;
    const double c = m["c_f"].kind == zv::test::Json::Number ? m["c_f"].n : 0;
    if (par) {
      Complex y(r > 0 ? 1 / r : 0, 0);
      if (c > 0) y += Complex(0, w * c);
      if (l > 0) y -= Complex(0, 1 / (w * l));
      return 1.0 / y;
    }
    Complex z(r, 0);
    if (l > 0) z += Complex(0, w * l);
    if (c > 0) z -= Complex(0, 1 / (w * c));
    return z;
  };
  Complex z = model(j["load"]["model"]);
  for (const zv::test::Json& e : (elements ? *elements : j["elements"]).a) {
    std::string kind = e["kind"].s;
    double v = elements ? e["value"].n : e["fitted_value"].n;
    if (const zv::test::Json* b = e.find("built_as")) {
      kind = (*b)["kind"].s;
      v = (*b)["value"].n;
    }
    const double ls = e["stray_h"].n;
    const Complex branch = kind.find("_l") != std::string::npos ? Complex(0, w * (v + ls))
                                                                : Complex(0, w * ls - 1 / (w * v));
    if (kind.rfind("series", 0) == 0)
      z += branch;
    else
      z = z * branch / (z + branch);
  }
  const Complex zd = model(j["device"]["model"]);
  return -20 * std::log10(std::abs((z - std::conj(zd)) / (z + zd)));
}

// The lowest return loss across f1..f2 on a fine scan, and where.
std::pair<double, double> fineWorst(const zv::test::Json& j, double f1, double f2,
                                    const zv::test::Json* elements = nullptr) {
  double worst = INFINITY, at = 0;
  for (int k = 0; k <= 20000; ++k) {
    const double f = f1 + (f2 - f1) * k / 20000;
    const double rl = ladderReturnLoss(j, f, elements);
    if (rl < worst) {
      worst = rl;
      at = f;
    }
  }
  return {worst, at};
}

const char* kNetworkA = "x145\nANT\nzs50\n0\nnnBFR96\nzs10\n-5\nna3\n2\nnc6\n10\n500\n\x10";

TEST(BandMatch, TheBandOptionWritesTheSectionAndItsWorstIsTheLaddersWorst) {
  const zv::test::BatchRun r = zv::test::runIn(kNetworkA, "band", {}, "--band 140:152");
  ASSERT_TRUE(r.files.count(".json") && r.files.count(".html")) << r.err;
  const zv::test::Json j = zv::test::JsonReader(r.files.at(".json")).parse();
  const zv::test::Json schema = schemaJson();
  std::string errors;
  for (const std::string& e : zv::test::SchemaCheck(schema).check(j)) errors += e + "\n";
  EXPECT_EQ(errors, "");
  const zv::test::Json& b = j["band"];
  ASSERT_EQ(b.kind, zv::test::Json::Object);
  EXPECT_EQ(b["f1_hz"].n, 140e6);
  EXPECT_EQ(b["f2_hz"].n, 152e6);
  // The worst over a fine scan of the record's own ladder.
  const auto [worst, at] = fineWorst(j, 140e6, 152e6);
  EXPECT_NEAR(b["worst_return_loss_db"].n, worst, 1e-4);
  EXPECT_NEAR(b["worst_at_hz"].n, at, 2e3);
  EXPECT_NEAR(ladderReturnLoss(j, b["worst_at_hz"].n), b["worst_return_loss_db"].n, 1e-6);
  // The best working Q's parts give the worst return loss it states, and
  // match the band better than the design's own Q 3 (Qm is 2).
  ASSERT_EQ(b["best_q_elements"].kind, zv::test::Json::Array);
  ASSERT_EQ(b["best_q_elements"].a.size(), 3u);
  for (const zv::test::Json& e : b["best_q_elements"].a) EXPECT_GT(e["value"].n, 0);
  EXPECT_NEAR(fineWorst(j, 140e6, 152e6, &b["best_q_elements"]).first,
              b["best_q_worst_return_loss_db"].n, 1e-4);
  EXPECT_GT(b["best_q"].n, 2);
  EXPECT_LT(b["best_q"].n, 3);
  EXPECT_GT(b["best_q_worst_return_loss_db"].n, worst + 1);
  EXPECT_FALSE(b["best_q_below_screen_minimum"].b);
  // The builds' yields across the band, on the page and in the record.
  const std::string& page = r.files.at(".html");
  EXPECT_NE(page.find("worst return loss on 21 frequencies evenly from 140.000 to 152.000 MHz"),
            std::string::npos);
  for (const zv::test::Json& y : j["tolerance"]["yield"].a) {
    ASSERT_EQ(y["band"].kind, zv::test::Json::Number);
    EXPECT_LE(y["band"].n, y["at_f0"].n + 0.02);
    EXPECT_LT(y["band_se"].n, 0.005);
    EXPECT_NE(page.find("<tr><td>&ge; " + zv::fixed(y["limit_db"].n, 0, 0) + " dB</td><td>" +
                        zv::fixed(100 * y["at_f0"].n, 0, 2) + " %</td><td>" +
                        zv::fixed(100 * y["at_f0_se"].n, 0, 2) + " %</td><td>" +
                        zv::fixed(100 * y["band"].n, 0, 2) + " %</td><td>" +
                        zv::fixed(100 * y["band_se"].n, 0, 2) + " %</td></tr>"),
              std::string::npos)
        << y["limit_db"].n;
  }
  // With the coil's and the capacitor's losses the match differs a little.
  ASSERT_EQ(b["worst_return_loss_lossy_db"].kind, zv::test::Json::Number);
  EXPECT_NE(b["worst_return_loss_lossy_db"].n, b["worst_return_loss_db"].n);
  // The sweep covers the band.
  EXPECT_LE(j["sweep"].a.front()["f_hz"].n, 140e6);
  EXPECT_GE(j["sweep"].a.back()["f_hz"].n, 152e6);
  const std::string& html = r.files.at(".html");
  EXPECT_NE(html.find("<h2>Across the band 140.000 to 152.000 MHz</h2>"), std::string::npos);
  EXPECT_NE(html.find("is a bound, not a target"), std::string::npos);
  EXPECT_NE(html.find("green: the band"), std::string::npos);
  EXPECT_NE(html.find("stroke=\"#2a9a3a\" stroke-width=\"3\""), std::string::npos);
  EXPECT_EQ(html.find("lies outside the band"), std::string::npos);
  const std::size_t from = html.find("<h2>Across the band");
  const std::string section = html.substr(from, html.find("</section>", from) - from);
  for (const char* bad : {"nan", "inf"}) EXPECT_EQ(section.find(bad), std::string::npos) << bad;
}

TEST(BandMatch, WithoutTheOptionThereIsNoSectionAndABandBesideF0IsSaid) {
  const zv::test::BatchRun plain = zv::test::runIn(kNetworkA, "noband");
  ASSERT_TRUE(plain.files.count(".json")) << plain.err;
  EXPECT_EQ(zv::test::JsonReader(plain.files.at(".json")).parse().find("band"), nullptr);
  EXPECT_EQ(plain.files.at(".html").find("Across the band"), std::string::npos);
  const zv::test::BatchRun away = zv::test::runIn(kNetworkA, "away", {}, "--band=150:160");
  ASSERT_TRUE(away.files.count(".html")) << away.err;
  EXPECT_NE(away.files.at(".html").find("145.000 MHz lies outside the band"), std::string::npos);
  const zv::test::Json j = zv::test::JsonReader(away.files.at(".json")).parse();
  EXPECT_EQ(j["band"]["f0_inside"].kind, zv::test::Json::Bool);
  EXPECT_FALSE(j["band"]["f0_inside"].b);
}

// A device whose reactance is tiny beside its resistance has a bound
// thousands of dB away: the record keeps the number, the page says the band
// sets it no practical limit instead of printing it.
TEST(BandMatch, ABoundFarAboveAnyMatchIsSaidToSetNoLimit) {
  const zv::test::BatchRun r =
      zv::test::runIn("x5.03\nLOAD50\nzs21.8\n1310\nnnQ1\nzs952\n38.3\nnw6\ny6\n4.8\nq\x10",
                      "farbound", {}, "--band 4.9:5.2");
  ASSERT_TRUE(r.files.count(".json")) << r.err;
  const zv::test::Json j = zv::test::JsonReader(r.files.at(".json")).parse();
  EXPECT_GT(j["band"]["bode_fano_device_db"].n, 1000);
  EXPECT_LT(j["band"]["bode_fano_load_db"].n, 100);
  const std::string& html = r.files.at(".html");
  EXPECT_NE(html.find("Bode-Fano bound of the device</td><td>above 100 dB: no practical limit"),
            std::string::npos);
  EXPECT_NE(html.find("Bode-Fano bound of the load</td><td>&le; 7.61 dB"), std::string::npos);
}

// Through the binary, each network varies its own answer: network C its Ct
// on the plain path and its design Q on the design-Q path, W where its
// sections meet; a best Q below the screen's proposal is said on the page.
// Each best design's parts give the worst return loss it states.
TEST(BestQ, ThroughTheBinaryEachNetworkVariesItsOwnAnswer) {
  struct Case {
    const char* tag;
    const char* keys;
    const char* args;
    double f1, f2;
    const char* says;
    bool below;
  };
  const Case cases[] = {
      {"cplain", "x100\nload\nzs50\n0\nnndut\nzs200\n0\nnc10\n0\n\x10", "--band 90:110", 90e6,
       110e6, "on the plain path the design took, for a tuning capacitance Ct typed from", false},
      {"cdesign", "x100\nload\nzs50\n0\nnndut\nzs200\n0\nnc10\n0\ny100\n20\n1\n\x10",
       "--band 90:110", 90e6, 110e6,
       "It lies below the Minim. Design Q the screen shows (14.30)</b>", true},
      {"w", "x100\nload\nzs50\n50\nnndut\nzs70\n-50\nnw1\n2\n3\n\x10", "--band 80:120", 80e6, 120e6,
       "(the sections meeting at ", false},
      {"abelow", "x145\nANT\nzs50\n0\nnnBFR96\nzs10\n-50\nna6\n2\nnc6\n10\n500\n\x10",
       "--band 135:155", 135e6, 155e6,
       "It lies below the Minim. Working Q the screen shows (5.00)</b>", true},
  };
  const zv::test::Json schema = schemaJson();
  for (const Case& c : cases) {
    const zv::test::BatchRun r = zv::test::runIn(c.keys, c.tag, {}, c.args);
    ASSERT_TRUE(r.files.count(".json") && r.files.count(".html")) << c.tag << r.err;
    const zv::test::Json j = zv::test::JsonReader(r.files.at(".json")).parse();
    std::string errors;
    for (const std::string& e : zv::test::SchemaCheck(schema).check(j)) errors += e + "\n";
    EXPECT_EQ(errors, "") << c.tag;
    const zv::test::Json& b = j["band"];
    ASSERT_EQ(b["best_q"].kind, zv::test::Json::Number) << c.tag;
    ASSERT_EQ(b["best_q_elements"].kind, zv::test::Json::Array) << c.tag;
    for (const zv::test::Json& e : b["best_q_elements"].a) ASSERT_GT(e["value"].n, 0) << c.tag;
    EXPECT_NEAR(fineWorst(j, c.f1, c.f2, &b["best_q_elements"]).first,
                b["best_q_worst_return_loss_db"].n, 1e-4)
        << c.tag;
    EXPECT_GE(b["best_q_worst_return_loss_db"].n, b["worst_return_loss_db"].n - 1e-6) << c.tag;
    EXPECT_EQ(b["best_q_below_screen_minimum"].b, c.below) << c.tag;
    const std::string& html = r.files.at(".html");
    EXPECT_NE(html.find(c.says), std::string::npos) << c.tag;
    EXPECT_EQ(html.find("It lies below") != std::string::npos, c.below) << c.tag;
  }
}

}  // namespace
