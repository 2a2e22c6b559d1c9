// Random sessions stopped anywhere: whatever is on screen, the report and
// the netlist a print-screen would write hold only numbers and stay
// well-formed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "../networks/program_run.h"
#include "entry/touchstone.h"
#include "json_reader.h"
#include "markup_check.h"
#include "report/report_capture.h"
#include "screen/format.h"

namespace zv::report {
namespace {

std::string number(std::mt19937& rng, double lo, double hi) {
  return fixed(std::uniform_real_distribution<double>(lo, hi)(rng), 1, 3);
}

zv::test::Json schemaOfTheRecord() {
  std::ifstream in(std::string(ZV_SOURCE_DIR) + "/docs/design-record.schema.json");
  return zv::test::JsonReader(std::string((std::istreambuf_iterator<char>(in)), {})).parse();
}

// Every file of one print-screen holds only numbers and stays well-formed;
// no part is a negative inductor or capacitor. The record parsed into `j`.
void checkFiles(const ReportFiles& files, const std::string& keys, const zv::test::Json& schema,
                zv::test::Json& j) {
  ASSERT_EQ(test::markupFault(files.html, true), "") << keys;
  ASSERT_FALSE(test::showsNonFinite(files.html)) << keys;
  ASSERT_EQ(files.html.find('?'), std::string::npos) << keys;
  ASSERT_FALSE(test::showsNonFinite(files.netlist)) << keys;
  // The record is JSON that follows its schema; the Touchstone file reads
  // back with every number a number.
  ASSERT_NO_THROW(j = zv::test::JsonReader(files.record).parse()) << keys << "\n" << files.record;
  const std::vector<std::string> errors = zv::test::SchemaCheck(schema).check(j);
  ASSERT_TRUE(errors.empty()) << keys << "\n" << errors.front();
  // No part is built as a negative inductor or capacitor: the netlist's
  // coils and capacitors are all positive, and the record names the part
  // built in place of each negative one.
  std::istringstream cir(files.netlist);
  for (std::string line; std::getline(cir, line);) {
    if (line.empty() || (line[0] != 'L' && line[0] != 'C')) continue;
    std::istringstream ls(line);
    std::string name, a, b;
    double v = 0;
    ls >> name >> a >> b >> v;
    ASSERT_GE(v, 0) << keys << "\n" << line;
  }
  if (const zv::test::Json* elements = j.find("elements"))
    for (const zv::test::Json& e : elements->a) {
      const bool reactive = e["kind"].s.find("_r") == std::string::npos;
      if (!reactive || e["fitted_value"].kind == zv::test::Json::Null || !(e["fitted_value"].n < 0))
        continue;
      ASSERT_TRUE(e.find("built_as")) << keys << " " << e["name"].s;
      ASSERT_GE(e["built_as"]["value"].n, 0) << keys << " " << e["name"].s;
    }
  // The standard values and the builds' ranges are of the parts as built.
  if (const zv::test::Json* e24 = j.find("e24")) {
    for (const zv::test::Json& p : (*e24)["parts"].a) {
      if (p["value"].kind == zv::test::Json::Null) continue;
      ASSERT_GE(p["value"].n, 0) << keys << " " << p["name"].s;
    }
  }
  const zv::test::Json* tol = j.find("tolerance");
  if (const zv::test::Json* ranges = tol ? tol->find("coil_range_h") : nullptr) {
    for (const zv::test::Json& p : ranges->a)
      for (const char* v : {"value", "from", "to"})
        ASSERT_GE(p[v].n, 0) << keys << " " << p["name"].s;
  }
  if (!files.touchstone.empty()) {
    ASSERT_FALSE(test::showsNonFinite(files.touchstone)) << keys;
    TouchstoneData data;
    TouchstoneError err;
    ASSERT_TRUE(readTouchstone(files.touchstone, 2, 2, data, err)) << keys << ": " << err.what;
  }
}

// The keys run in-process; the record of the files a print-screen would
// write then, each checked, or none when the screen holds no design.
std::optional<zv::test::Json> checkedRecord(const std::string& keys, const zv::test::Json& schema) {
  const zv::test::ProgramRun r(keys);
  const auto files = designReportFiles(r.t.s, "zarvolin-20270305-070809", "");
  if (!files) return std::nullopt;
  zv::test::Json j;
  checkFiles(*files, keys, schema, j);
  return j;
}

// Random answers after the network's choice.
std::string randomAnswers(std::mt19937& rng) {
  const char* answers[] = {"y", "n", "0\n", "1\n", "2.5\n", "\n", "c", "q"};
  std::string keys;
  const int more = std::uniform_int_distribution<int>(0, 30)(rng);
  for (int i = 0; i < more; ++i) {
    const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
    keys += pick < 8 ? std::string(answers[pick]) : number(rng, 0, 60) + "\n";
  }
  return keys;
}

TEST(ReportRandom, EveryReportOfARandomSessionHoldsOnlyNumbers) {
  std::mt19937 rng(20261223);
  const std::string nets = "abcdew";
  int reports = 0;
  const zv::test::Json schema = schemaOfTheRecord();
  for (int run = 0; run < 600; ++run) {
    std::string keys = zv::test::upToChoice(number(rng, 0.5, 500), number(rng, 0.1, 1000),
                                            number(rng, -1000, 1000), number(rng, 0.1, 1000),
                                            number(rng, -1000, 1000));
    keys += nets[static_cast<std::size_t>(run) % nets.size()];
    keys += randomAnswers(rng);
    const std::optional<zv::test::Json> j = checkedRecord(keys, schema);
    if (HasFatalFailure()) return;
    if (j) ++reports;
  }
  EXPECT_GT(reports, 100) << reports;  // enough runs stop with a design on screen
}

// Random sessions printed with a band around f0: the band section and the
// band's yields hold numbers too, and the network's road, run again from
// what the screen recorded, gives the design on screen (else there would be
// no best working Q).
TEST(ReportRandom, EveryBandReportOfARandomSessionHoldsOnlyNumbers) {
  std::mt19937 rng(20270103);
  const std::string nets = "abcdew";
  int reports = 0, withBest = 0;
  const zv::test::Json schema = schemaOfTheRecord();
  for (int run = 0; run < 150; ++run) {
    std::string keys = zv::test::upToChoice(number(rng, 0.5, 500), number(rng, 0.1, 1000),
                                            number(rng, -1000, 1000), number(rng, 0.1, 1000),
                                            number(rng, -1000, 1000));
    keys += nets[static_cast<std::size_t>(run) % nets.size()];
    keys += randomAnswers(rng);
    zv::test::ProgramRun r(keys);
    std::uniform_real_distribution<double> side(0.002, 0.4);
    const double f0 = r.st().freq.hz;
    r.t.s.st.bandOptionLoHz = f0 * (1 - side(rng));
    r.t.s.st.bandOptionHiHz = f0 * (1 + side(rng));
    const auto files = designReportFiles(r.t.s, "zarvolin-20270305-070809", "");
    if (!files) continue;
    zv::test::Json j;
    checkFiles(*files, keys, schema, j);
    if (HasFatalFailure()) return;
    const zv::test::Json* band = j.find("band");
    if (!band || !j.find("elements")) continue;
    ASSERT_EQ(files->html.find("do not give the design"), std::string::npos) << keys;
    if (files->html.find("no answer across the range builds a design") == std::string::npos) {
      ASSERT_EQ((*band)["best_q"].kind, zv::test::Json::Number) << keys;
      ++withBest;
    }
    for (const zv::test::Json& y : j["tolerance"]["yield"].a)
      ASSERT_EQ(y["band"].kind, zv::test::Json::Number) << keys;
    ++reports;
  }
  EXPECT_GT(reports, 25) << reports;
  EXPECT_GT(withBest, reports / 2) << withBest;
}

// Random sessions with a load measured at a few random frequencies around
// f0, some points out of range away from f0: besides the files' soundness,
// no band edge sits where the measurement stops unless the record says it
// is open there.
TEST(ReportRandom, NoBandEdgeSitsWhereAMeasuredLoadStops) {
  std::mt19937 rng(20270102);
  const std::string nets = "abcdew";
  const zv::test::Json schema = schemaOfTheRecord();
  const std::string dir = ::testing::TempDir();
  int reports = 0;
  for (int run = 0; run < 200; ++run) {
    auto uniform = [&](double lo, double hi) {
      return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    const double f0 = uniform(1, 500);
    // Points from below f0 to above it, the two around f0 in range.
    std::vector<double> fs{f0 * uniform(0.95, 0.999), f0 * uniform(1.001, 1.05)};
    const int more = std::uniform_int_distribution<int>(0, 3)(rng);
    for (int i = 0; i < more; ++i)
      fs.push_back(f0 * (i % 2 ? uniform(1.2, 1.6) : uniform(0.5, 0.8)));
    std::sort(fs.begin(), fs.end());
    std::string file = "# MHz S MA R 50\n";
    for (double f : fs) {
      const bool near = f > 0.94 * f0 && f < 1.06 * f0;
      const int odd = std::uniform_int_distribution<int>(0, 9)(rng);
      const std::string mag = !near && odd == 0   ? "1"
                              : !near && odd == 1 ? "1e300"
                                                  : fixed(uniform(0, 0.95), 1, 3);
      file += fixed(f, 1, 6) + " " + mag + " " + fixed(uniform(-180, 180), 1, 1) + "\n";
    }
    const std::string path = dir + "zv-random-" + std::to_string(run) + ".s1p";
    std::ofstream(path) << file;
    std::string keys = " " + fixed(f0, 1, 6) + "\nload\nt" + path + "\nnndut\nzs" +
                       number(rng, 0.1, 1000) + "\n" + number(rng, -1000, 1000) + "\nn";
    keys += nets[static_cast<std::size_t>(run) % nets.size()];
    keys += randomAnswers(rng);
    const std::optional<zv::test::Json> record = checkedRecord(keys, schema);
    std::remove(path.c_str());
    if (HasFatalFailure()) return;
    if (!record) continue;
    ++reports;
    const zv::test::Json& j = *record;
    const zv::test::Json* sweep = j.find("sweep");
    if (!sweep || sweep->a.empty() || !sweep->a[0].find("measured_load")) continue;
    for (const char* which : {"10", "20"}) {
      const zv::test::Json& band = j[std::string("band_") + which + "db_hz"];
      if (band.kind == zv::test::Json::Null) continue;
      const zv::test::Json& atEnd = j[std::string("band_") + which + "db_file_end"];
      for (int k = 0; k < 2; ++k) {
        if (atEnd.a[k].b) continue;
        for (double f : fs)
          EXPECT_GT(std::fabs(band.a[k].n - f * 1e6), 1e-6 * f * 1e6)
              << keys << "\n"
              << file << " band " << which << " edge " << k;
      }
    }
  }
  EXPECT_GT(reports, 30) << reports;
}

}  // namespace
}  // namespace zv::report
