#include "position_readout.h"
#include "random_source.h"
#include "raster.h"
#include "walk_engine.h"
#include "walk_state.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>

namespace {

// The engine with the real source and its clock reseeds on the raster, at default settings.
struct Walk {
    Walk() { state.startUp(random); }

    RandomSource random;
    Raster raster;
    WalkState state;
    WalkEngine engine{state, random, raster};
};

void DPEngineSteps(benchmark::State& run) {
    Walk walk;
    for (auto _ : run)
        walk.engine.DPEngine();
    benchmark::DoNotOptimize(walk.state.xpos);
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(DPEngineSteps);

// One pass of the animation loop without a window: three steps and the position text.
void EnginePasses(benchmark::State& run) {
    Walk walk;
    PositionReadout readout;
    for (auto _ : run) {
        walk.engine.DPEngine();
        walk.engine.DPEngine();
        walk.engine.DPEngine();
        readout.show(walk.state.xpos, walk.state.ypos);
    }
    benchmark::DoNotOptimize(readout.xText());
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(EnginePasses);

// The same work written as one plain loop without the engine's structure: the yardstick
// that the engine is compared with.
void BareLoopSteps(benchmark::State& run) {
    std::uint64_t seed = 0x6D6F7276616E6531u;
    const auto mix = [](std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    };
    const auto reseed = [&] {
        const auto now = std::chrono::system_clock::now().time_since_epoch().count();
        seed = mix(seed ^ static_cast<std::uint64_t>(now)) + 0x9E3779B97F4A7C15u;
    };
    const auto below = [&](int n) {
        seed += 0x9E3779B97F4A7C15u;
        return static_cast<int>(static_cast<double>(mix(seed) >> 40) * 0x1p-24 * n);
    };
    Raster raster;
    int x = 160, y = 100, heading = 0;
    const auto moveAndMark = [&] {
        if (heading == 0) heading = below(9);
        x += heading >= 2 && heading <= 4;
        y += heading == 4 ? 1 : heading == 1 || heading == 2 ? -1 : 0;
        reseed();
        const int palette = below(16);
        x = x > 320 ? 0 : x;
        y = y > 200 ? 0 : y < 0 ? 200 : y;
        raster.PSet(x, y, QBColor(palette));
    };
    for (auto _ : run) {
        reseed();
        const int r = below(3);
        if (r == 2) heading = below(9);
        if (r != 0) moveAndMark();
        moveAndMark();
    }
    benchmark::DoNotOptimize(x);
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(BareLoopSteps);

} // namespace

BENCHMARK_MAIN();
