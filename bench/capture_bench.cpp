// Wall time of a print-screen's files on the build folder's file system: the
// five files of a design (screen text, design report, netlist, .s2p, JSON
// record) created, written and synced to the disk, as a user waits for them
// after Ctrl-P. The report is built once beforehand, so the figure is the
// file system's share alone; ReportAndNetlist* in report_bench.cpp is the rest.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "control/main_loop.h"
#include "report/report_capture.h"
#include "state/session.h"
#include "terminal/capture.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

void PrintScreenFilesOnBuildFolder(benchmark::State& state) {
  ScriptedKeyboard keys(" 100\nload\nzs30\n40\nnndut\nzs8\n12\nnay1.5\n3\n2\n4\n");
  Session s;
  s.keys = &keys;
  s.now = [] { return DateTime{2026, 12, 22, 12, 0, 0}; };
  try {
    runProgram(s, {std::string(ZV_SOURCE_DIR) + "/data"});
  } catch (const InputExhausted&) {
  }
  const std::string stamp = "zarvolin-20261222-120000";
  const auto report = report::designReportFiles(s, stamp, screenAsPre(s.screen));
  if (!report) throw std::runtime_error("no design on screen");
  const CaptureFiles files{
      report->html,
      {{"cir", report->netlist}, {"s2p", report->touchstone}, {"json", report->record}}};
  const CaptureComposer compose = [&files](const std::string&, const std::string&) {
    return std::optional<CaptureFiles>(files);
  };
  // Beside the binary: the build folder's file system, not a memory one.
  const fs::path dir =
      fs::path(ZV_BINARY).parent_path() / ("capture-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (auto _ : state) {
    const CaptureResult r = captureFilesAs(s.screen, dir.string(), stamp, compose);
    if (!r.written) throw std::runtime_error(r.message);
    state.PauseTiming();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    state.ResumeTiming();
  }
  fs::remove_all(dir);
  state.counters["files"] = 2.0 + static_cast<double>(files.extra.size());
}
BENCHMARK(PrintScreenFilesOnBuildFolder)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace zv
