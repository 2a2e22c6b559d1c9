// Time of the tolerance section, which every print-screen of a network
// computes: the plan of the parts as bought and wound, the 10,200 builds,
// the corners, the histogram, the sensitivity and the trimmer search, for
// network A's three parts (Cc, Ct, L) with the realisation's losses.
// Target: 5 ms on one core; with a band the builds are taken at 21
// frequencies across it as well.
#include <benchmark/benchmark.h>

#include <complex>

#include "report/built_circuit.h"

namespace zv {
namespace {

report::BuiltCircuit threePartNetwork() {
  // A 30 + j40 ohm load at 100 MHz through Cc 22 pF, Ct 33 pF and L 62 nH
  // (their own E24 values), the device the conjugate of what they present;
  // the coil with Qu 180 and the tuning capacitor with Qu 500.
  NetworkRecord r;
  r.network = 'a';
  r.f0 = r.fTyped = 100e6;
  r.loadEntered = r.loadUsed = {30, 40};
  r.parts = {{"Cc", {LadderElement::SeriesC, 22e-12, 0}},
             {"Ct", {LadderElement::ShuntC, 33e-12, 0}},
             {"L", {LadderElement::SeriesL, 62e-9, 0}}};
  r.devEntered = r.devUsed = std::conj(report::inputImpedance(r.parts, r.loadEntered, r.f0, r.f0));
  r.workingQ = 3;
  r.Qm = 2;
  RealisationRecord real;
  real.kind = "Air-core coil";
  real.QuL = 180;
  real.QuCt = 500;
  r.realisation = real;
  return report::buildCircuit(r);
}

void ToleranceSectionThreeParts(benchmark::State& state) {
  const report::BuiltCircuit c = threePartNetwork();
  double yield20 = 0;
  for (auto _ : state) {
    const report::TolerancePlan plan =
        report::tolerancePlan(c.rec, c.lossy, c.replaced, c.rec.tolerancePercent);
    const report::ToleranceSection t =
        report::toleranceAnalysis(plan.parts, plan.varied, c.load, c.device, c.rec.f0);
    benchmark::DoNotOptimize(t.yields.data());
    yield20 = t.yields.back().atF0;
  }
  state.counters["yield_20db_pct"] = 100 * yield20;
}
BENCHMARK(ToleranceSectionThreeParts)->Unit(benchmark::kMillisecond);

// The same with a band of 97 to 103 MHz: every build also at the 21
// frequencies across it (the lowest limit missed at an edge ends a build's
// scan there).
void ToleranceSectionThreePartsWithBand(benchmark::State& state) {
  const report::BuiltCircuit c = threePartNetwork();
  report::ToleranceRun run;
  run.bandLo = 97e6;
  run.bandHi = 103e6;
  double yield20 = 0;
  for (auto _ : state) {
    const report::TolerancePlan plan =
        report::tolerancePlan(c.rec, c.lossy, c.replaced, c.rec.tolerancePercent);
    const report::ToleranceSection t =
        report::toleranceAnalysis(plan.parts, plan.varied, c.load, c.device, c.rec.f0, run);
    benchmark::DoNotOptimize(t.yields.data());
    yield20 = *t.yields.back().band;
    state.counters["band_yield_10db_pct"] = 100 * *t.yields.front().band;
  }
  state.counters["band_yield_20db_pct"] = 100 * yield20;
}
BENCHMARK(ToleranceSectionThreePartsWithBand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
