// Batch use per design: the keys of every session file (their comment lines
// left out, as the session test reads them) run through the program
// in-process, bytes mapped as the batch front end maps them, with the
// print-screen keys taken out: what is left is the program's own work for a
// design (the dialogues, the computations, the in-memory screen), without
// the page written out or the capture files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "control/main_loop.h"
#include "session_frames.h"
#include "state/session.h"

namespace zv {
namespace {

const std::vector<std::string> kData{std::string(ZV_SOURCE_DIR) + "/data"};

// Keys as batch use reads them, print-screens (Ctrl-P) and NULs left out.
class BatchKeys : public Keyboard {
 public:
  explicit BatchKeys(const std::string& bytes) {
    for (char ch : bytes) {
      const int b = static_cast<unsigned char>(ch);
      if (b == 16 || b == 0) continue;
      keys_.push_back(b == '\n' ? key::kReturn : b == 127 ? key::kBackspace : b);
    }
  }
  int readKey() override {
    if (pos_ >= keys_.size()) throw InputExhausted{};
    return keys_[pos_++];
  }

 private:
  std::vector<int> keys_;
  std::size_t pos_ = 0;
};

void runDesign(const std::string& keys) {
  Session s;
  BatchKeys k(keys);
  s.keys = &k;
  s.now = [] { return DateTime{2026, 12, 22, 12, 0, 0}; };
  try {
    runProgram(s, kData);
  } catch (const InputExhausted&) {
  } catch (const ProgramEnd&) {
  }
  benchmark::DoNotOptimize(s.screen);
}

std::vector<std::string> allSessionKeys() {
  std::vector<std::string> all;
  for (const std::string& name : test::sessionNames()) all.push_back(test::sessionKeys(name));
  return all;
}

// Every session in turn; us_per_design is the mean over them.
void BatchPerDesign(benchmark::State& state) {
  const std::vector<std::string> sessions = allSessionKeys();
  std::size_t runs = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const std::string& keys : sessions) runDesign(keys);
    runs += sessions.size();
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - t0;
  state.counters["designs"] = static_cast<double>(sessions.size());
  state.counters["us_per_design"] = spent.count() / static_cast<double>(runs);
}
BENCHMARK(BatchPerDesign)->Unit(benchmark::kMillisecond);

// Each session alone, to see which designs weigh most.
const bool kEachSession = [] {
  for (const std::string& name : test::sessionNames()) {
    const std::string keys = test::sessionKeys(name);
    benchmark::RegisterBenchmark(("BatchDesign/" + name).c_str(), [keys](benchmark::State& state) {
      for (auto _ : state) runDesign(keys);
    })->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
}  // namespace zv
