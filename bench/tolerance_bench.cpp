// Time of the tolerance section, which every print-screen of a network
// computes: the plan of the parts as bought and wound, the 10,200 builds,
// the corners, the histogram, the sensitivity and the trimmer search, for
// network A's three parts (Cc, Ct, L) with the realisation's losses.
// Target: 5 ms on one core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "report/built_circuit.h"

namespace zv {
namespace {

report::BuiltCircuit threePartNetwork() {
  // 30 + j40 ohm to 8 - j12 ohm at 100 MHz through Cc, Ct and L, the coil
  // with Qu 180 and the tuning capacitor with Qu 500.
  const double w = 2 * M_PI * 100e6;
  NetworkRecord r;
  r.network = 'a';
  r.f0 = r.fTyped = 100e6;
  r.loadEntered = r.loadUsed = {30, 40};
  r.parts = {{"Cc", {LadderElement::SeriesC, 1 / (w * 70), 0}},
             {"Ct", {LadderElement::ShuntC, 1 / (w * 50), 0}},
             {"L", {LadderElement::SeriesL, 40 / w, 0}}};
  r.devEntered = r.devUsed = std::conj(report::inputImpedance(r.parts, r.loadEntered, r.f0, r.f0));
  r.workingQ = 3;
  r.Qm = 2;
  RealisationRecord real;
  real.kind = "Air-core coil";
  real.QuL = 180;
  real.QuCt = 500;
  r.realisation = real;
  report::BuiltCircuit c;
  c.rec = r;
  c.lossless = r.parts;
  c.replaced.assign(r.parts.size(), false);
  c.lossy = report::lossyParts(r, c.lossless);
  c.load = c.loadModel = report::Termination::model(r.loadEntered, false, r.f0);
  c.device = report::Termination::model(r.devEntered, false, r.f0);
  return c;
}

void ToleranceSectionThreeParts(benchmark::State& state) {
  const report::BuiltCircuit c = threePartNetwork();
  double yield20 = 0;
  for (auto _ : state) {
    const report::TolerancePlan plan =
        report::tolerancePlan(c.rec, c.lossy, c.replaced, c.rec.tolerancePercent);
    const report::ToleranceSection t =
        report::toleranceAnalysis(plan.parts, plan.varied, c.load, c.device, c.rec.f0);
    yield20 = t.yields.back().atF0;
    benchmark::DoNotOptimize(yield20);
  }
  state.counters["yield_20db_pct"] = 100 * yield20;
}
BENCHMARK(ToleranceSectionThreeParts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
