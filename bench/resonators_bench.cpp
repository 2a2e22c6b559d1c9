// Time to solve a coil's turns: a usual coil, a flat band of less than a
// turn, and a former 1e20 times thinner than it is long.
#include <benchmark/benchmark.h>

#include "resonators/air_coil.h"

namespace zv {
namespace {

void WindAirCoil(benchmark::State& state, double L, double D, double len) {
  for (auto _ : state) benchmark::DoNotOptimize(windAirCoil(L, D, len, 200, 50));
}

BENCHMARK_CAPTURE(WindAirCoil, usual_100nH_10x20mm, 100e-9, 10.0, 20.0);
BENCHMARK_CAPTURE(WindAirCoil, flat_band_100nH_93x1mm, 100e-9, 93.0, 1.0);
BENCHMARK_CAPTURE(WindAirCoil, thin_former_100nH_1e - 20x1mm, 100e-9, 1e-20, 1.0);

}  // namespace
}  // namespace zv
