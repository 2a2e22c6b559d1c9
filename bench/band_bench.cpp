// Time of the best working Q across a band, which every print-screen with
// --band computes: network A's road run again over the range of working Qs
// and each design's worst return loss across the band, for the 145 MHz
// design from 50 ohm to 10 - j5 ohm at Q 3 over 140 to 152 MHz.
#include <benchmark/benchmark.h>

#include <complex>
#include <string>

#include "networks/network_roads.h"
#include "report/best_q.h"
#include "report/built_circuit.h"
#include "state/constants.h"

namespace zv {
namespace {

NetworkRecord networkA() {
  const std::complex<double> zl(50, 0), zd(10, -5);
  const RoadPorts ports = roadPortsAt(145e6, zl, zd);
  RoadAnswers a;
  a.workingQ = 3;
  a.LstrayNh = 2;
  const Road r = designRoad('a', ports, a);
  NetworkRecord rec;
  rec.network = 'a';
  rec.f0 = ports.omega / kTwoPi;
  rec.loadEntered = rec.loadUsed = zl;
  rec.devEntered = rec.devUsed = zd;
  rec.parts = roadParts(r);
  rec.workingQ = r.workingQ;
  rec.Qm = r.Qm;
  rec.road = roadRecord(r);
  return rec;
}

void BestWorkingQAcrossTheBand(benchmark::State& state) {
  const NetworkRecord rec = networkA();
  const report::Termination load = report::Termination::model(rec.loadEntered, false, rec.f0);
  const report::Termination device = report::Termination::model(rec.devEntered, false, rec.f0);
  double q = 0;
  int designs = 0;
  for (auto _ : state) {
    std::string missing;
    const auto best = report::bestWorkingQ(rec, load, device, 140e6, 152e6, rec.f0, missing);
    benchmark::DoNotOptimize(best);
    q = best ? best->q : 0;
    designs = best ? best->designs : 0;
  }
  state.counters["best_q"] = q;
  state.counters["designs"] = designs;
}
BENCHMARK(BestWorkingQAcrossTheBand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
