// Random sessions stopped anywhere: whatever is on screen, the report and
// the netlist a print-screen would write hold only numbers and stay
// well-formed.
#include <gtest/gtest.h>

#include <fstream>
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

TEST(ReportRandom, EveryReportOfARandomSessionHoldsOnlyNumbers) {
  std::mt19937 rng(20261223);
  const char* answers[] = {"y", "n", "0\n", "1\n", "2.5\n", "\n", "c", "q"};
  const std::string nets = "abcdew";
  int reports = 0;
  std::ifstream in(std::string(ZV_SOURCE_DIR) + "/docs/design-record.schema.json");
  const zv::test::Json schema =
      zv::test::JsonReader(std::string((std::istreambuf_iterator<char>(in)), {})).parse();
  for (int run = 0; run < 600; ++run) {
    std::string keys = zv::test::upToChoice(number(rng, 0.5, 500), number(rng, 0.1, 1000),
                                            number(rng, -1000, 1000), number(rng, 0.1, 1000),
                                            number(rng, -1000, 1000));
    keys += nets[static_cast<std::size_t>(run) % nets.size()];
    const int more = std::uniform_int_distribution<int>(0, 30)(rng);
    for (int i = 0; i < more; ++i) {
      const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
      keys += pick < 8 ? std::string(answers[pick]) : number(rng, 0, 60) + "\n";
    }
    const zv::test::ProgramRun r(keys);
    const auto files = designReportFiles(r.t.s, "zarvolin-20270305-070809", "");
    if (!files) continue;
    ++reports;
    ASSERT_EQ(test::markupFault(files->html, true), "") << keys;
    ASSERT_FALSE(test::showsNonFinite(files->html)) << keys;
    ASSERT_EQ(files->html.find('?'), std::string::npos) << keys;
    ASSERT_FALSE(test::showsNonFinite(files->netlist)) << keys;
    // The record is JSON that follows its schema; the Touchstone file reads
    // back with every number a number.
    zv::test::Json j;
    ASSERT_NO_THROW(j = zv::test::JsonReader(files->record).parse()) << keys << "\n"
                                                                     << files->record;
    const std::vector<std::string> errors = zv::test::SchemaCheck(schema).check(j);
    ASSERT_TRUE(errors.empty()) << keys << "\n" << errors.front();
    // No part is built as a negative inductor or capacitor: the netlist's
    // coils and capacitors are all positive, and the record names the part
    // built in place of each negative one.
    std::istringstream cir(files->netlist);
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
        if (!reactive || e["fitted_value"].kind == zv::test::Json::Null ||
            !(e["fitted_value"].n < 0))
          continue;
        ASSERT_TRUE(e.find("built_as")) << keys << " " << e["name"].s;
        ASSERT_GE(e["built_as"]["value"].n, 0) << keys << " " << e["name"].s;
      }
    if (!files->touchstone.empty()) {
      ASSERT_FALSE(test::showsNonFinite(files->touchstone)) << keys;
      TouchstoneData data;
      TouchstoneError err;
      ASSERT_TRUE(readTouchstone(files->touchstone, 2, 2, data, err)) << keys << ": " << err.what;
    }
  }
  EXPECT_GT(reports, 100) << reports;  // enough runs stop with a design on screen
}

}  // namespace
}  // namespace zv::report
