// The design record as JSON: it follows the schema shipped in docs/, and its
// numbers are the report's own, unrounded.
#include "report/json_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "amplifier/noise.h"
#include "json_reader.h"
#include "report_fixtures.h"

namespace zv::report {
namespace {

using test::kF0;
using test::NamedLadder;
using test::sampleLadders;
using zv::test::Json;
using zv::test::JsonReader;
using zv::test::SchemaCheck;

// Checks the JSON design record by building it from known inputs, reading it back and comparing it
// with the schema and with figures computed apart from the text. The schema is read once, on first
// use, and shared by the tests through this function. One test first proves that the reader and
// checker do refuse bad input, since the others rest on an empty list of faults. The network test
// compares the record with the circuit built from the same input, and the amplifier test works its
// expected gains from the S-parameters.
const Json& schema() {
  static const Json s = [] {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/docs/design-record.schema.json");
    // If the file cannot be opened the text is empty, and the parse throws "no value" instead of
    // yielding a schema that accepts everything.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    return JsonReader(text).parse();
  }();
  return s;
}

// The result owns its strings, so passing a temporary text is fine: it lives until the parse is
// done.
Json parsed(const std::string& text) { return JsonReader(text).parse(); }

// Joins the faults into one string, so a comparison with "" prints all of them when it fails.
std::string errorsOf(const Json& v) {
  std::string out;
  for (const std::string& e : SchemaCheck(schema()).check(v)) out += e + "\n";
  return out;
}

TEST(JsonRecord, TheCheckerRefusesWhatBreaksTheSchema) {
  // The checker itself: a record with a key of the wrong type, a missing
  // key and an unknown key is refused at each of them.
  const Json bad = parsed(
      R"({"program": "zarvolin", "version": 2, "title": "t", "kind": "network", "extra": 1})");
  const std::string e = errorsOf(bad);
  EXPECT_NE(e.find("$.version: wrong type"), std::string::npos) << e;
  EXPECT_NE(e.find("no frequency_hz"), std::string::npos) << e;
  EXPECT_NE(e.find("key not in the schema: extra"), std::string::npos) << e;
  // A non-finite figure printed into a record is thus caught by the parse itself, before any
  // schema check.
  EXPECT_THROW(parsed("{\"a\": nan}"), std::runtime_error);
  EXPECT_THROW(parsed("{\"a\": 1,}"), std::runtime_error);
}

TEST(JsonRecord, EveryNetworkFollowsTheSchemaWithTheReportsFiguresUnrounded) {
  std::vector<NamedLadder> ladders = sampleLadders();
  // Walks a fresh set of samples, because appending to the vector being walked would invalidate
  // the loop's iterators.
  for (NamedLadder l : sampleLadders()) {
    l.rec.loadParallel = true;  // the load in parallel form, the device in series form
    ladders.push_back(l);
  }
  for (NamedLadder l : ladders) {
    for (bool lossy : {false, true}) {
      NetworkRecord& r = l.rec;
      if (lossy) {
        // Set on the loop's own copy of the ladder, where it stays. The lossless pass therefore
        // has to run first.
        r.realisation = RealisationRecord{};
        r.realisation->kind = "Air-core coil";
        r.realisation->figures = {{"Phase angle (\xF8)", "12 \"deg\""}};  // code page 437 text
        r.realisation->QuL = 90;
        r.realisation->QuCt = 350;
      }
      const std::string name = std::string(l.name) + (lossy ? ", lossy" : "") +
                               (r.loadParallel ? ", parallel load" : "");
      ReportInput in;
      in.network = r;
      const BuiltCircuit built = buildCircuit(r);
      const Json j = parsed(designRecordJson(buildReport(in), "zarvolin-20270305-070809"));
      EXPECT_EQ(errorsOf(j), "") << name;
      EXPECT_EQ(j["kind"].s, "network");
      // Exact comparison of doubles is the point here and below: a figure written with too few
      // digits would not read back equal.
      EXPECT_EQ(j["frequency_hz"].n, kF0);
      EXPECT_EQ(j["device"]["entered"]["r_ohm"].n, r.devEntered.real());
      EXPECT_EQ(j["device"]["entered"]["x_ohm"].n, r.devEntered.imag());
      // The models the sweep takes, each in its entry's form.
      for (const auto& [side, t] : {std::pair{"load", built.loadModel}, {"device", built.device}}) {
        const Json& m = j[side]["model"];
        EXPECT_EQ(m["form"].s, t.parallel ? "parallel" : "series") << name << " " << side;
        EXPECT_EQ(m["r_ohm"].n, t.R) << name << " " << side;
        // An absent reactive part has to be null, not zero.
        EXPECT_EQ(m["l_h"].kind == Json::Null, !(t.L > 0)) << name << " " << side;
        EXPECT_EQ(m["c_f"].kind == Json::Null, !(t.C > 0)) << name << " " << side;
        // Compares whichever of L and C the model has. With neither, the left side is 0, so t.C
        // must be 0 as well.
        EXPECT_EQ(t.L > 0 ? m["l_h"].n : t.C > 0 ? m["c_f"].n : 0, t.L > 0 ? t.L : t.C);
      }
      // Fatal on a mismatch, because the loop indexes both lists by the same i.
      ASSERT_EQ(j["elements"].a.size(), r.parts.size()) << name;
      for (std::size_t i = 0; i < r.parts.size(); ++i) {
        const Json& e = j["elements"].a[i];
        EXPECT_EQ(e["name"].s, r.parts[i].name);
        EXPECT_EQ(e["fitted_value"].n, r.parts[i].e.value);
        EXPECT_EQ(e["stray_h"].n, r.parts[i].e.strayH);
        // The value with its stray presents the reactance given at f0.
        const double w0 = 2 * M_PI * kF0;
        const double x =
            isInductor(r.parts[i].e.kind) ? w0 * e["value"].n : -1 / (w0 * e["value"].n);
        EXPECT_NEAR(x, e["reactance_ohm"].n, 1e-6 * std::fabs(x)) << name << " " << e["name"].s;
      }
      const Sweep& sw = built.sweep;
      ASSERT_EQ(j["sweep"].a.size(), sw.points.size()) << name;
      for (std::size_t i = 0; i < sw.points.size(); ++i) {
        const Json& row = j["sweep"].a[i];
        EXPECT_EQ(row["f_hz"].n, sw.points[i].f);
        EXPECT_EQ(row["return_loss_db"].n, sw.points[i].rl);
        EXPECT_EQ(row["vswr"].n, sw.points[i].vswr);
        // In a sweep row the lossless case leaves the key out, while the record's own
        // insertion_loss_f0_db stays present as null.
        EXPECT_EQ(row.find("insertion_loss_db") != nullptr, lossy) << name;
      }
      EXPECT_EQ(j["return_loss_f0_db"].n, sw.rlAtF0);
      if (lossy) {
        EXPECT_EQ(j["insertion_loss_f0_db"].n, sw.insertionLossDb);
        // At f0 the sweep's row gives the same insertion loss.
        std::size_t at = 0;
        // Finds the row nearest f0 by distance, so the test does not depend on where f0 falls in
        // the sweep.
        for (std::size_t i = 0; i < sw.points.size(); ++i)
          if (std::fabs(sw.points[i].f - kF0) < std::fabs(sw.points[at].f - kF0)) at = i;
        const Json& mid = j["sweep"].a[at];
        EXPECT_NEAR(mid["insertion_loss_db"].n, sw.insertionLossDb, 1e-12) << name;
        // Byte 0xF8 is the degree sign in code page 437, so the label must come out as U+00B0 in
        // UTF-8. The quotes in the value below test escaping in the same way.
        EXPECT_EQ(j["realisation"]["figures"].a[0]["label"].s, "Phase angle (\u00B0)");
        EXPECT_EQ(j["realisation"]["figures"].a[0]["value"].s, "12 \"deg\"");
      } else {
        EXPECT_EQ(j["insertion_loss_f0_db"].kind, Json::Null);
        EXPECT_EQ(j["realisation"].kind, Json::Null);
      }
      // A band that was not found is null; otherwise it is a pair, lower edge first.
      for (const auto& [key, b] : {std::pair{"band_10db_hz", sw.bw10}, {"band_20db_hz", sw.bw20}}) {
        if (!b.found) {
          EXPECT_EQ(j[key].kind, Json::Null) << name << " " << key;
          continue;
        }
        ASSERT_EQ(j[key].a.size(), 2u);
        EXPECT_EQ(j[key].a[0].n, b.fLo);
        EXPECT_EQ(j[key].a[1].n, b.fHi);
      }
      EXPECT_EQ(j["e24"]["return_loss_db"].n, built.rlE24Db);
    }
  }
}

// An amplifier with noise parameters: at the simultaneous conjugate match
// the transducer gain is the maximum available gain the record gives.
TEST(JsonRecord, TheAmplifierGivesItsGainsCirclesAndNoise) {
  using C = std::complex<double>;
  AmplifierRecord a;
  a.f0 = 1e9;
  a.s11 = std::polar(0.6, -2.7);
  a.s12 = std::polar(0.05, 0.5);
  a.s21 = std::polar(3.0, 1.4);
  a.s22 = std::polar(0.45, -0.8);
  const C d = a.s11 * a.s22 - a.s12 * a.s21;
  // With these values |d| is about 0.21 and K about 1.60. The simultaneous conjugate match below
  // exists only for K above 1, hence the fatal check.
  a.K = (1 - std::norm(a.s11) - std::norm(a.s22) + std::norm(d)) / (2 * std::abs(a.s12 * a.s21));
  ASSERT_GT(a.K, 1);
  // The two roots have magnitudes whose product is 1, and with b positive the minus sign picks the
  // one inside the unit circle. Here that gives about 0.70 at the source and 0.60 at the load.
  auto match = [&](C s11, C s22) {
    const double b = 1 + std::norm(s11) - std::norm(s22) - std::norm(d);
    const C c = s11 - d * std::conj(s22);
    return (b - std::sqrt(b * b - 4 * std::norm(c))) / (2.0 * c);
  };
  a.gammaS = match(a.s11, a.s22);
  // The load side is the same formula with the two reflection parameters swapped; d is unchanged
  // by the swap.
  a.gammaL = match(a.s22, a.s11);
  a.matched = true;
  a.noise = NoiseParams{1.1, std::polar(0.4, 1.0), 12};
  ReportInput in;
  in.amplifier = a;
  const Json j = parsed(designRecordJson(buildReport(in), "t"));
  EXPECT_EQ(errorsOf(j), "");
  EXPECT_EQ(j["kind"].s, "amplifier");
  EXPECT_EQ(j["frequency_hz"].n, 1e9);
  EXPECT_EQ(j["s"]["s21"]["re"].n, a.s21.real());
  EXPECT_EQ(j["k"].n, a.K);
  EXPECT_EQ(j["delta"].n, std::abs(d));
  // Both reflection coefficients are taken from the record, so the gain below also tests how they
  // were written.
  const C gs(j["gamma_s"]["re"].n, j["gamma_s"]["im"].n);
  const C gl(j["gamma_l"]["re"].n, j["gamma_l"]["im"].n);
  // The general transducer gain for any source and load. At this match it equals the maximum
  // available gain, about 13.2 dB here.
  const double gt = (1 - std::norm(gs)) * std::norm(a.s21) * (1 - std::norm(gl)) /
                    std::norm((1.0 - a.s11 * gs) * (1.0 - a.s22 * gl) - a.s12 * a.s21 * gs * gl);
  EXPECT_NEAR(j["mag_db"].n, 10 * std::log10(gt), 1e-9);
  // The maximum stable gain is |s21| / |s12|: 3.0 / 0.05 = 60, or about 17.8 dB.
  EXPECT_NEAR(j["msg_db"].n, 10 * std::log10(3.0 / 0.05), 1e-12);
  const Json& n = j["noise"];
  EXPECT_EQ(n["nfmin_db"].n, 1.1);
  EXPECT_EQ(n["rn_ohm"].n, 12);
  double nf = 0;
  ASSERT_TRUE(noiseFigureDb(*a.noise, a.gammaS, nf));
  EXPECT_EQ(n["nf_at_gamma_s_db"].n, nf);
  // Each noise circle's points give its noise figure.
  ASSERT_FALSE(n["circles"].a.empty());
  for (const Json& c : n["circles"].a) {
    // Adding the real radius to the centre gives the circle's rightmost point, whose noise figure
    // is then computed afresh. The check for an empty list before the loop keeps it from passing
    // without testing a circle.
    const C on = C(c["centre"]["re"].n, c["centre"]["im"].n) + c["radius"].n;
    double f = 0;
    ASSERT_TRUE(noiseFigureDb(*a.noise, on, f));
    EXPECT_NEAR(f, c["nf_db"].n, 1e-9);
  }
  // Tests only that the circle is present, not its centre or radius.
  EXPECT_NE(j["circles"]["input_stability"].kind, Json::Null);
}

}  // namespace
}  // namespace zv::report
