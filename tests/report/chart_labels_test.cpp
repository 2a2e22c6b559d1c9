// The Smith charts' labels as geometry: over the sample ladders, the designs
// of whole sessions and random ladders, no two labels meet, none covers a
// mark (a dot, the target ring, a sweep square), each stays on the drawing,
// each is drawn where its box is, and none that names something is left out.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../networks/program_run.h"
#include "report/built_circuit.h"
#include "report/charts.h"
#include "report/report_capture.h"
#include "report_fixtures.h"

namespace zv::report {
namespace {

using test::NamedLadder;
using test::sampleLadders;

void expectClear(const ChartLayout& layout, const std::string& svg,
                 const std::vector<std::string>& named, const std::string& what) {
  const std::vector<ChartLabel>& l = layout.labels;
  for (std::size_t i = 0; i < l.size(); ++i) {
    const ChartBox& b = l[i].box;
    EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= layout.width && b.y1 <= layout.height)
        << what << ": " << l[i].text << " off the drawing";
    for (std::size_t j = i + 1; j < l.size(); ++j)
      EXPECT_FALSE(b.intersects(l[j].box)) << what << ": " << l[i].text << " / " << l[j].text;
    for (const ChartBox& m : layout.marks)
      EXPECT_FALSE(b.intersects(m)) << what << ": " << l[i].text << " covers a mark at "
                                    << (m.x0 + m.x1) / 2 << "," << (m.y0 + m.y1) / 2;
    // The text stands in its box: baseline inside it, centred on it.
    EXPECT_GT(l[i].y, b.y0) << what;
    EXPECT_LT(l[i].y, b.y1) << what;
    EXPECT_NEAR(l[i].x, (b.x0 + b.x1) / 2, 1e-9) << what;
    std::string at;
    putSvgNumber(at, l[i].x);
    EXPECT_NE(svg.find("<text x=\"" + at + "\""), std::string::npos) << what << ": " << l[i].text;
  }
  std::set<std::string> texts;
  for (const ChartLabel& x : l) texts.insert(x.text);
  for (const std::string& name : named)
    EXPECT_TRUE(texts.count(name)) << what << ": " << name << " left out";
}

// The chart as the report draws it: the lossless circuit's path and locus.
void checkNetwork(const NetworkRecord& rec, const std::string& what) {
  const BuiltCircuit c = buildCircuit(rec);
  const SmithLocus locus = smithLocus(c.lossless, c.load, c.sweep, c.rec.f0);
  const SmithPath path = smithPath(c.lossless, c.rec.loadEntered, c.rec.devEntered, c.rec.f0);
  std::vector<std::string> named{"load", "conj. device"};
  for (const SmithSegment& s : path.segments) named.push_back(s.name);
  if (std::abs(locus.atF0) <= 1.05) named.push_back("f0");
  const ChartLayout layout = smithNetworkLayout(path, &locus);
  expectClear(layout, smithNetworkSvg(path, &locus), named, what);
  // The reactance scale stands on the rim, just outside it.
  int rim = 0;
  for (const ChartLabel& l : layout.labels) {
    if (l.text.rfind("j", 0) != 0 && l.text.rfind("\xE2\x88\x92j", 0) != 0) continue;
    ++rim;
    const double r = std::hypot((l.box.x0 + l.box.x1) / 2 - 220, (l.box.y0 + l.box.y1) / 2 - 210);
    EXPECT_GT(r, 190) << what << ": " << l.text;
    EXPECT_LT(r, 220) << what << ": " << l.text;
  }
  EXPECT_GE(rim, 6) << what;
}

TEST(SmithLabels, SampleLaddersKeepEveryLabelClear) {
  for (const NamedLadder& l : sampleLadders()) checkNetwork(l.rec, l.name);
}

TEST(SmithLabels, SessionDesignsKeepEveryLabelClear) {
  // The designs of the snapshot sessions, among them a matched network whose
  // f0, target, C3 and 10 dB edges crowd at the device end.
  const char* designs[] = {
      "x51.17\nLOAD50\nsn0.722\n-68.9\nnnDEV\nzs23.9\n467\nnwn3.5\nq",
      "x5.03\nLOAD50\nzs21.8\n1310\nnnQ1\nzs952\n38.3\nnw6\ny6\n4.8\nq",
      "x3.315\nANT\nzs10.6\n8.08\nnnBFR96\nzs2.55\n-2.31\nne2.51\n0\nnq",
      "x8.249\nCoax\nzp347\nc-16.3\nnnPA\nzs159\n15.2\nnay7.9\n3.5\n6.9\n3.8\nn",
      "x145\nANT\nzs50\n0\nnnDEV\nzs10\n-5\nnb4\n0\nn",
      "x145\nANT\nzs50\n0\nnnDEV\nzs200\n-50\nnd4\n0\nn",
      "x145\nANT\nzs50\n0\nnnDEV\nzs200\n-50\nne4\n0\nn",
      "x100\nANT\nzs30\n40\nnnDEV\nzs8\n12\nnay1.5\n3\n2\n4\nn",
  };
  for (const char* keys : designs) {
    const zv::test::ProgramRun r(keys);
    const ReportInput in = reportInputFrom(r.t.s);
    ASSERT_TRUE(in.network) << keys;
    checkNetwork(*in.network, keys);
  }
}

TEST(SmithLabels, RandomLaddersKeepEveryLabelClear) {
  using E = Element;
  std::mt19937 rng(27);
  std::uniform_real_distribution<double> x(5, 400), r(2, 300), sign(-1, 1);
  const E::Kind kinds[] = {E::SeriesC, E::ShuntC, E::SeriesL, E::ShuntL};
  const char* names[] = {"C4", "Cc", "Ct", "L", "C3", "L2", "C2"};
  for (int i = 0; i < 150; ++i) {
    std::vector<Part> parts;
    const int count = 2 + static_cast<int>(rng() % 5);
    for (int k = 0; k < count; ++k) {
      const E::Kind kind = kinds[rng() % 4];
      parts.push_back(kind == E::SeriesL || kind == E::ShuntL
                          ? test::ind(kind, x(rng), names[k])
                          : test::cap(kind, x(rng), names[k], rng() % 3 == 0 ? 3 : 0));
    }
    const NetworkRecord rec = test::recordFor(parts, {r(rng), r(rng) * sign(rng)});
    checkNetwork(rec, "random ladder " + std::to_string(i));
  }
}

TEST(SmithLabels, AmplifierChartKeepsEveryLabelClear) {
  const double d = M_PI / 180;
  for (double ang : {-170.0, -90.0, -20.0, 0.0, 45.0, 120.0}) {
    for (double mag : {0.0, 0.3, 0.9}) {
      AmplifierChart ch = amplifierChart(std::polar(0.6, -60 * d), std::polar(0.04, 50 * d),
                                         std::polar(4.0, 120 * d), std::polar(0.7, -25 * d),
                                         std::polar(mag, ang * d), std::polar(mag, -ang * d), 12.0);
      // The optimum source close to GammaS: the two labels must part.
      ch.gammaOpt = std::polar(mag, ang * d) + Complex(0.03, 0.02);
      const std::string what = std::to_string(mag) + " at " + std::to_string(ang);
      expectClear(
          smithAmplifierLayout(ch), smithAmplifierSvg(ch),
          {"Source plane", "Load plane", "\xCE\x93S", "\xCE\x93L (chosen load)", "\xCE\x93opt"},
          what);
    }
  }
}

}  // namespace
}  // namespace zv::report
