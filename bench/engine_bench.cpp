#include "design/options.h"
#include "support/stamping_surface.h"
#include "walk/position_text.h"
#include "walk/random_source.h"
#include "walk/raster.h"
#include "walk/scaled_copy.h"
#include "walk/walk_pass.h"
#include "walk/walk_state.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The exact real-time clock, which the random source read before it took the coarse one.
std::uint64_t fineClock() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}

// The engine with the real source and its clock reseeds on a surface, the raster unless told,
// at default settings.
template <class Surface = Raster> struct Walk {
    explicit Walk(RandomSource::Clock clock = nullptr)
        : random(clock) {
        state.startUp(random);
    }

    RandomSource random;
    Surface raster;
    WalkState state;
    BasicWalkEngine<RandomSource, Surface> engine{state, random, raster};
};

void EngineSteps(benchmark::State& run) {
    Walk<> walk;
    for (auto _ : run)
        walk.engine.step();
    benchmark::DoNotOptimize(walk.state.x);
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(EngineSteps);

// The same on the exact clock, to show what the coarse one gains.
void FineClockEngineSteps(benchmark::State& run) {
    Walk<> walk(fineClock);
    for (auto _ : run)
        walk.engine.step();
    benchmark::DoNotOptimize(walk.state.x);
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(FineClockEngineSteps);

// Engine steps at one setting of marks, refresh and spacing, on the raster or, as the yardstick,
// on the surface drawn the plain way: a clear that fills every pixel, a line stamped point by
// point.
template <class Surface>
void SettingSteps(benchmark::State& run, const OptionChoice* mark, const OptionChoice* refresh,
                  int spacing) {
    Walk<Surface> walk;
    walk.state.mark = static_cast<Mark>(mark->code);
    walk.state.refresh = static_cast<Refresh>(refresh->code);
    walk.state.spacing = spacing;
    for (auto _ : run)
        walk.engine.step();
    benchmark::DoNotOptimize(walk.state.x);
    run.SetItemsProcessed(run.iterations());
}

// Steps/<marks>/<refresh>/<spacing> and PlainSteps/... for dots and lines, the three refresh
// modes, and spacing 1 and 6.
const bool settingsRegistered = [] {
    for (const OptionChoice& mark : markGroup.choices)
        for (const OptionChoice& refresh : refreshGroup.choices)
            for (const int spacing : {1, 6}) {
                const std::string name =
                    std::string(mark.key) + "/" + refresh.key + "/" + std::to_string(spacing);
                benchmark::RegisterBenchmark(("Steps/" + name).c_str(), SettingSteps<Raster>, &mark,
                                             &refresh, spacing);
                benchmark::RegisterBenchmark(("PlainSteps/" + name).c_str(),
                                             SettingSteps<StampingSurface>, &mark, &refresh,
                                             spacing);
            }
    return true;
}();

// One pass of the animation loop without a window: three steps and the position text.
void EnginePasses(benchmark::State& run) {
    Walk<> walk;
    PositionText text;
    for (auto _ : run)
        runPass(walk.engine, walk.state, text);
    benchmark::DoNotOptimize(text.xText());
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(EnginePasses);

// The walk at default settings written as one plain loop, with nothing the design does not ask
// for: an xorshift64 state, integer range scaling, a clock reseed at the start of every step and
// before every colour pick, the moves, the wraps and the 2 x 2 dots in a plain array of words.
// The yardstick for the engine, on the clock given.
template <std::uint64_t (*realtimeNs)()> void BareLoopSteps(benchmark::State& run) {
    static constexpr std::uint32_t palette[16] = {0xFF000000, 0xFF000080, 0xFF008000, 0xFF008080,
                                                  0xFF800000, 0xFF800080, 0xFF808000, 0xFFC0C0C0,
                                                  0xFF808080, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF,
                                                  0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF};
    static std::uint32_t image[200][320];
    std::uint64_t seed = 0x6D6F7276616E6531u;
    const auto below = [&](std::uint64_t n) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return static_cast<int>(((seed >> 40) * n) >> 24);
    };
    const auto put = [&](int px, int py, std::uint32_t word) {
        if (px < 320 && py < 200) image[py][px] = word;
    };
    int x = 160, y = 100, heading = 0;
    const auto moveAndMark = [&] {
        if (heading == 0) heading = below(9);
        x += heading >= 2 && heading <= 4;
        y += heading == 4 ? 1 : heading == 1 || heading == 2 ? -1 : 0;
        seed ^= realtimeNs();
        const std::uint32_t word = palette[below(16)];
        x = x > 320 ? 0 : x;
        y = y > 200 ? 0 : y < 0 ? 200 : y;
        put(x, y, word);
        put(x + 1, y, word);
        put(x, y + 1, word);
        put(x + 1, y + 1, word);
    };
    for (auto _ : run) {
        seed ^= realtimeNs();
        const int r = below(3);
        if (r == 2) heading = below(9);
        if (r != 0) moveAndMark();
        moveAndMark();
    }
    std::uint64_t checksum = static_cast<std::uint64_t>(x) << 40 ^
                             static_cast<std::uint64_t>(y) << 20 ^
                             static_cast<std::uint64_t>(heading);
    for (const auto& row : image)
        for (const std::uint32_t word : row)
            checksum = checksum * 31 + word;
    benchmark::DoNotOptimize(checksum);
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(BareLoopSteps<RandomSource::systemClock>)->Name("BareLoopSteps");
BENCHMARK(BareLoopSteps<fineClock>)->Name("FineClockBareLoopSteps");

// Only the clock reads of a step, 2 2/3 on average (one at its start, one before each of its
// one or two marks): the floor under any loop that reseeds where the walk does, on the clock
// given.
template <std::uint64_t (*realtimeNs)()> void ClockFloorSteps(benchmark::State& run) {
    std::uint64_t sum = 0;
    unsigned third = 0;
    for (auto _ : run) {
        sum += realtimeNs();
        sum ^= realtimeNs();
        if (++third % 3 != 0) sum += realtimeNs();
    }
    benchmark::DoNotOptimize(sum);
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(ClockFloorSteps<RandomSource::systemClock>)->Name("ClockFloorSteps");
BENCHMARK(ClockFloorSteps<fineClock>)->Name("FineClockFloorSteps");

// The whole surface scaled 5x, as a full-screen frame at Full on a 1920 x 1080 screen copies it.
void ScaledCopyFrames(benchmark::State& run) {
    constexpr int scale = 5;
    Walk<> walk;
    for (int i = 0; i < 100000; ++i)
        walk.engine.step();
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(Raster::width * scale) *
                                      Raster::height * scale);
    for (auto _ : run) {
        copyScaled(walk.raster.words(), scaled.data(), Raster::width * scale, scale,
                   {0, 0, Raster::width, Raster::height});
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(scaled.data());
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(ScaledCopyFrames);

} // namespace

BENCHMARK_MAIN();
