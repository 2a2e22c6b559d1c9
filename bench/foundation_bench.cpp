// Figures of the foundation: bytes the renderer sends, time to the first
// frame, and a whole scripted session run in-process without a terminal.
#include <benchmark/benchmark.h>

#include <string>

#include "control/main_loop.h"
#include "screen/panels.h"
#include "state/session.h"
#include "terminal/renderer.h"

namespace zv {
namespace {

const std::vector<std::string> kData{std::string(ZV_SOURCE_DIR) + "/data"};

// Keys up to the network choice (title key, frequency, load, device).
const char* kToChoice = "x145\nLOAD\nzs50\n0\nnnDEV\nzs10\n-5\nn";

// A key source that records the screen at chosen reads and then stops.
struct Snapshotter : Keyboard {
  std::string script;
  std::size_t pos = 0;
  const Screen* screen = nullptr;
  std::vector<Screen> frames;  // the screen at every read
  int readKey() override {
    frames.push_back(*screen);
    if (pos >= script.size()) throw InputExhausted{};
    const int c = static_cast<unsigned char>(script[pos++]);
    return c == '\n' ? 13 : c;
  }
};

std::vector<Screen> framesOf(const std::string& script) {
  Session s;
  Snapshotter k;
  k.script = script;
  k.screen = &s.screen;
  s.keys = &k;
  s.now = [] { return DateTime{2026, 12, 22, 12, 0, 0}; };
  try {
    runProgram(s, kData);
  } catch (const InputExhausted&) {
  }
  return k.frames;
}

void RendererBytes(benchmark::State& state) {
  // Frames: title, overview at the frequency prompt, after one digit typed,
  // and the design screen after choosing network A.
  const std::vector<Screen> f = framesOf(std::string(kToChoice) + "a");
  const Screen& title = f.front();
  const Screen& freqPrompt = f[1];
  const Screen& oneDigit = f[2];
  const Screen& overview = f[f.size() - 2];
  const Screen& design = f.back();
  std::size_t first = 0, digit = 0, change = 0;
  for (auto _ : state) {
    TerminalState st;
    first = renderFrame(st, title, 1, 25, ColourMode::Ansi16).size();
    renderFrame(st, freqPrompt, 28, 25, ColourMode::Ansi16);
    digit = renderFrame(st, oneDigit, 29, 25, ColourMode::Ansi16).size();
    TerminalState st2;
    renderFrame(st2, overview, 40, 25, ColourMode::Ansi16);
    change = renderFrame(st2, design, 2, 25, ColourMode::Ansi16).size();
    benchmark::DoNotOptimize(change);
  }
  state.counters["first_frame_bytes"] = static_cast<double>(first);
  state.counters["one_digit_bytes"] = static_cast<double>(digit);
  state.counters["overview_to_design_bytes"] = static_cast<double>(change);
  TerminalState st3;
  state.counters["first_frame_truecolour_bytes"] =
      static_cast<double>(renderFrame(st3, title, 1, 25, ColourMode::TrueColour).size());
}
BENCHMARK(RendererBytes);

struct StopAtFirstRead : Keyboard {
  int readKey() override { throw InputExhausted{}; }
};

void StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    Session s;
    StopAtFirstRead k;
    s.keys = &k;
    try {
      runProgram(s, kData);
    } catch (const InputExhausted&) {
    }
    TerminalState st;
    benchmark::DoNotOptimize(renderFrame(st, s.screen, 1, 25, ColourMode::Ansi16));
  }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMicrosecond);

void SessionThroughNetworkChoice(benchmark::State& state) {
  const std::string script = std::string(kToChoice) + "a";
  for (auto _ : state) {
    Session s;
    ScriptedKeyboard k(script);
    s.keys = &k;
    s.now = [] { return DateTime{}; };
    try {
      runProgram(s, kData);
    } catch (const InputExhausted&) {
    }
    benchmark::DoNotOptimize(s.screen);
  }
}
BENCHMARK(SessionThroughNetworkChoice)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();
