// The Touchstone reader on a 10 MB two-port file: its MB/s beside a floor
// measured in the same run (std::from_chars over the same numbers, nothing
// else), and its peak memory relative to the file's size.
//   reader      the parser over the text in memory
//   file        the file reader: open, checks, read and parse
//   floor       from_chars alone over the file's numbers
// Counters: MBps (10^6 bytes a second), floor_MBps (the floor timed beside
// the reader in the same run), of_floor (the reader's speed as a fraction of
// it), peak_x_file (the file reader's peak resident memory above what the
// process held before, over the file's size, measured in a child process
// so that nothing else in this one counts).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "entry/touchstone.h"

namespace zv {
namespace {

constexpr std::size_t kFileBytes = 10u << 20;

// A two-port file as a network analyser writes it: a comment header, the
// option line, then one point a line, frequency in GHz, magnitudes in
// scientific notation and angles in degrees (about 117 bytes a point); or
// the same written tersely, four decimals and angles to 0.1 degree (about
// 70 bytes a point), where the 80 bytes each point takes in memory weigh
// more against the file's size.
std::string twoPortFile(bool terse) {
  std::mt19937_64 rng(20270102);
  std::uniform_real_distribution<double> mag(0.001, 0.999), ang(-180, 180), gain(0.5, 20);
  std::string t =
      "! Two-port S-parameters, 50 ohm, measured\n! Freq S11 S21 S12 S22\n# GHz S MA R 50\n";
  const char* format = terse ? "%.5f %.4f %.1f %.4f %.1f %.4f %.1f %.4f %.1f\n"
                             : "%.6f %.9e %.6f %.9e %.6f %.9e %.6f %.9e %.6f\n";
  char line[256];
  for (long i = 0; t.size() < kFileBytes; ++i) {
    const double f = 0.001 + static_cast<double>(i) * 1e-5;
    const int n = std::snprintf(line, sizeof line, format, f, mag(rng), ang(rng), gain(rng),
                                ang(rng), mag(rng) / 10, ang(rng), mag(rng), ang(rng));
    t.append(line, static_cast<std::size_t>(n));
  }
  return t;
}

const std::string& text(bool terse) {
  static const std::string analyser = twoPortFile(false), brief = twoPortFile(true);
  return terse ? brief : analyser;
}

// The file on disk (in the build folder), written once.
const std::string& filePath(bool terse) {
  static const std::string analyser = "touchstone_bench_10MB.s2p",
                           brief = "touchstone_bench_10MB_terse.s2p";
  static const bool written = [] {
    std::ofstream(analyser, std::ios::binary) << text(false);
    std::ofstream(brief, std::ios::binary) << text(true);
    return true;
  }();
  (void)written;
  return terse ? brief : analyser;
}

// The floor: every number of the text through from_chars, the rest skipped.
double fromCharsFloor(const std::string& t) {
  const char* p = t.data();
  const char* end = p + t.size();
  double sum = 0;
  while (p < end) {
    if (*p == '!' || *p == '#') {
      while (p < end && *p != '\n') ++p;
      continue;
    }
    if (*p == ' ' || *p == '\n') {
      ++p;
      continue;
    }
    double x = 0;
    const auto r = std::from_chars(p, end, x);
    sum += x;
    p = r.ptr == p ? p + 1 : r.ptr;
  }
  return sum;
}

double floorMBps(const std::string& t) {
  double best = 1e30;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(fromCharsFloor(t));
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return static_cast<double>(t.size()) / best / 1e6;
}

bool readFile(const std::string& path, TouchstoneData& d, TouchstoneError& e) {
  return readTouchstoneFile(path, 2, d, e);
}

long residentPeakKb() {
  std::ifstream in("/proc/self/status");
  std::string key;
  long kb = -1;
  while (in >> key) {
    if (key == "VmHWM:") {
      in >> kb;
      break;
    }
    in.ignore(1 << 20, '\n');
  }
  return kb;
}

// The file reader's peak resident memory above the process's own, in a
// child: the peak is reset (clear_refs 5) just before the read.
double peakTimesFile(const std::string& path, std::size_t size) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // Every large block from fresh pages (a fixed mmap threshold), and the
    // pages the parent freed given back, so that reused memory does not
    // hide what the reader takes.
    ::mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = residentPeakKb();
    TouchstoneData d;
    TouchstoneError e;
    const bool ok = readFile(path, d, e);
    const long peak = residentPeakKb();
    const double x = ok && before > 0
                         ? static_cast<double>(peak - before) * 1024.0 / static_cast<double>(size)
                         : -1;
    (void)!::write(fds[1], &x, sizeof x);
    ::_exit(0);
  }
  ::close(fds[1]);
  double x = -1;
  if (pid < 0 || ::read(fds[0], &x, sizeof x) != sizeof x) x = -1;
  ::close(fds[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return x;
}

void TouchstoneReader(benchmark::State& state, bool terse) {
  const std::string& t = text(terse);
  std::size_t points = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    TouchstoneData d;
    TouchstoneError e;
    if (!readTouchstone(t, 2, 2, d, e)) throw std::runtime_error(e.what);
    points = d.points.size();
    benchmark::DoNotOptimize(d.points.data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
  const double floor = floorMBps(t);
  const double mbps = static_cast<double>(state.iterations() * t.size()) / seconds / 1e6;
  state.counters["points"] = static_cast<double>(points);
  state.counters["MBps"] = mbps;
  state.counters["floor_MBps"] = floor;
  state.counters["of_floor"] = mbps / floor;
}

void TouchstoneFileReader(benchmark::State& state, bool terse) {
  const std::string& path = filePath(terse);
  const std::size_t size = text(terse).size();
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    TouchstoneData d;
    TouchstoneError e;
    if (!readFile(path, d, e)) throw std::runtime_error(e.what);
    benchmark::DoNotOptimize(d.points.data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  const double floor = floorMBps(text(terse));
  const double mbps = static_cast<double>(state.iterations() * size) / seconds / 1e6;
  state.counters["MBps"] = mbps;
  state.counters["floor_MBps"] = floor;
  state.counters["of_floor"] = mbps / floor;
  state.counters["peak_x_file"] = peakTimesFile(path, size);
}

void TouchstoneFromCharsFloor(benchmark::State& state, bool terse) {
  for (auto _ : state) benchmark::DoNotOptimize(fromCharsFloor(text(terse)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text(terse).size()));
}

BENCHMARK_CAPTURE(TouchstoneReader, two_port_10MB, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TouchstoneFileReader, two_port_10MB, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TouchstoneFromCharsFloor, two_port_10MB, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TouchstoneReader, two_port_10MB_terse, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TouchstoneFileReader, two_port_10MB_terse, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TouchstoneFromCharsFloor, two_port_10MB_terse, true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
