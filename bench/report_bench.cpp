// Time to build what a print-screen of a design adds: the HTML design report
// (record, 241-point sweep, Smith chart, standard values) and the netlist,
// from a session stopped with network A's results (C3, C4 and strays) on
// screen, and from the amplifier designer's figures.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "control/main_loop.h"
#include "report/json_record.h"
#include "report/report_capture.h"
#include "report/touchstone_out.h"
#include "state/session.h"
#include "terminal/capture.h"

namespace zv {
namespace {

struct DesignedSession {
  explicit DesignedSession(const std::string& script) : keys(script) {
    s.keys = &keys;
    s.now = [] { return DateTime{2026, 12, 22, 12, 0, 0}; };
    try {
      runProgram(s, {std::string(ZV_SOURCE_DIR) + "/data"});
    } catch (const InputExhausted&) {
    }
  }
  ScriptedKeyboard keys;
  Session s;
};

void reportOf(benchmark::State& state, const std::string& script) {
  const DesignedSession d(script);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto files =
        report::designReportFiles(d.s, "zarvolin-20261222-120000", screenAsPre(d.s.screen));
    if (!files) throw std::runtime_error("no design on screen");
    bytes = files->html.size() + files->netlist.size() + files->touchstone.size() +
            files->record.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void ReportAndNetlistNetworkA(benchmark::State& state) {
  reportOf(state, " 100\nload\nzs30\n40\nnndut\nzs8\n12\nnay1.5\n3\n2\n4\n");
}
BENCHMARK(ReportAndNetlistNetworkA)->Unit(benchmark::kMillisecond);

// The same design realised as a coil: the sweep runs with the losses and
// again without.
void ReportAndNetlistNetworkACoil(benchmark::State& state) {
  reportOf(state, " 100\nload\nzs30\n40\nnndut\nzs8\n12\nnay1.5\n3\n2\n4\nnc10\n20\n500\n");
}
BENCHMARK(ReportAndNetlistNetworkACoil)->Unit(benchmark::kMillisecond);

// The two data files of the coil design alone: the Touchstone file and the
// JSON record, from the circuit built once for both.
void DataFilesNetworkACoil(benchmark::State& state) {
  const DesignedSession d(" 100\nload\nzs30\n40\nnndut\nzs8\n12\nnay1.5\n3\n2\n4\nnc10\n20\n500\n");
  const report::ReportInput in = report::reportInputFrom(d.s);
  if (!in.network) throw std::runtime_error("no network on screen");
  std::size_t bytes = 0;
  for (auto _ : state) {
    const report::BuiltReport built = report::buildReport(in);
    bytes = report::networkTouchstone(*built.network, "t").size() +
            report::designRecordJson(built, "t").size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(DataFilesNetworkACoil)->Unit(benchmark::kMillisecond);

void ReportAmplifier(benchmark::State& state) {
  reportOf(state, " 1100\nload\nzs50\n0\nnnFET\nsfn0.6\n-60\n0.04\n50\n4\n120\n0.7\n-25\ni");
}
BENCHMARK(ReportAmplifier)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
