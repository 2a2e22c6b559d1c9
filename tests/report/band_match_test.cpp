// Matching across a band: the Bode-Fano bound against published figures,
// and the band section of a design's page and record through the binary,
// its worst return loss checked by a ladder computed here from the record.
#include "report/band_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <string>

#include "batch_run.h"
#include "json_reader.h"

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

zv::test::Json schemaJson() {
  std::ifstream in(std::string(ZV_SOURCE_DIR) + "/docs/design-record.schema.json");
  return zv::test::JsonReader(std::string((std::istreambuf_iterator<char>(in)), {})).parse();
}

// The return loss of the record's ladder at f, computed here: each
// element's branch from its kind, its part to fit and its stray
// inductance; the load and the device from their models.
double ladderReturnLoss(const zv::test::Json& j, double f) {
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
  for (const zv::test::Json& e : j["elements"].a) {
    std::string kind = e["kind"].s;
    double v = e["fitted_value"].n;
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
  double worst = INFINITY, at = 0;
  for (int k = 0; k <= 20000; ++k) {
    const double f = 140e6 + 12e6 * k / 20000;
    const double rl = ladderReturnLoss(j, f);
    if (rl < worst) {
      worst = rl;
      at = f;
    }
  }
  EXPECT_NEAR(b["worst_return_loss_db"].n, worst, 1e-4);
  EXPECT_NEAR(b["worst_at_hz"].n, at, 2e3);
  EXPECT_NEAR(ladderReturnLoss(j, b["worst_at_hz"].n), b["worst_return_loss_db"].n, 1e-6);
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

}  // namespace
