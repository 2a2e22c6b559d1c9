// `zarvolin design` per design: 10,000 requests in one run (working Q,
// network and frequency varied; report files off), parsed and designed
// in-process as the command does (a thread a core), the same through the
// real binary with its standard output read and thrown away, and what a
// design costs one core. us_per_design is the mean wall time over the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/design_command.h"

namespace zv {
namespace {

constexpr int kRequests = 10000;

// One request a line: A, B, D, E and W round the working Q, C round Ct.
std::string requestLines(int count) {
  static const char* kPorts[] = {
      R"("load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 10, "x_ohm": -5}, "network": "A")",
      R"("load": {"r_ohm": 50, "x_ohm": 20}, "device": {"r_ohm": 10, "x_ohm": 5}, "network": "B", "c3": true)",
      R"("load": {"r_ohm": 50, "x_ohm": 0}, "device": {"r_ohm": 200, "x_ohm": 0}, "network": "C")",
      R"("load": {"rp_ohm": 50, "cp_pf": 3}, "device": {"r_ohm": 200, "x_ohm": -50}, "network": "D")",
      R"("load": {"r_ohm": 50, "x_ohm": 0}, "device": {"gamma_mag": 0.6, "gamma_deg": 30}, "network": "E")",
      R"("load": {"r_ohm": 21.8, "x_ohm": 1310}, "device": {"r_ohm": 952, "x_ohm": 38.3}, "network": "W", "c3": true)",
  };
  std::string text;
  for (int i = 0; i < count; ++i) {
    const int k = i % 6;
    const double q = 3 + (i / 6 % 50) * 0.1;
    char extra[64];
    if (k == 2)
      std::snprintf(extra, sizeof extra, "\"ct_pf\": %g", 5 + q);
    else if (k == 5)
      std::snprintf(extra, sizeof extra, "\"stray_nh\": %g", q);
    else
      std::snprintf(extra, sizeof extra, "\"working_q\": %g", q);
    text += "{\"frequency_mhz\": " + std::to_string(10 + i % 97) + ", " + kPorts[k] + ", " + extra +
            "}\n";
  }
  return text;
}

// The 10,000 parsed and designed as the command does it, a thread a core.
void DesignRequestsInProcess(benchmark::State& state) {
  const std::string text = requestLines(kRequests);
  const DesignOptions opts;
  std::size_t designs = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const std::vector<DesignRequest> requests = parseDesignRequests(text);
    const std::vector<std::string> titles(requests.size(), "bench");
    const std::vector<DesignOutcome> out = designRequests(requests, titles, opts);
    benchmark::DoNotOptimize(out.data());
    designs += out.size();
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - t0;
  state.counters["requests"] = kRequests;
  state.counters["threads"] = std::max(1u, std::thread::hardware_concurrency());
  state.counters["us_per_design"] = spent.count() / static_cast<double>(designs);
}
BENCHMARK(DesignRequestsInProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

// What one design costs one core: the first 600 of them one after another
// (nearly all of it the record's 10,200 tolerance builds).
void DesignRequestsOneCore(benchmark::State& state) {
  const std::vector<DesignRequest> requests = parseDesignRequests(requestLines(600));
  const DesignOptions opts;
  std::size_t designs = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const DesignRequest& rq : requests) {
      DesignOutcome o = designFromRequest(rq, "bench", opts);
      benchmark::DoNotOptimize(o.record);
      ++designs;
    }
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - t0;
  state.counters["us_per_design"] = spent.count() / static_cast<double>(designs);
}
BENCHMARK(DesignRequestsOneCore)->Unit(benchmark::kMillisecond)->Iterations(1);

void DesignRequestsThroughTheBinary(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("zv-design-bench-" + std::to_string(::getpid()) + ".jsonl");
  std::ofstream(file) << requestLines(kRequests);
  const std::string cmd = "'" + std::string(ZV_BINARY) + "' design '" + file.string() + "'";
  std::size_t designs = 0, bytes = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
      char buf[1 << 16];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) bytes += n;
      ::pclose(p);
    }
    designs += kRequests;
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - t0;
  std::filesystem::remove(file);
  state.counters["requests"] = kRequests;
  state.counters["us_per_design"] = spent.count() / static_cast<double>(designs);
  state.counters["kB_per_record"] =
      static_cast<double>(bytes) / 1024 / static_cast<double>(designs);
}
BENCHMARK(DesignRequestsThroughTheBinary)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zv
