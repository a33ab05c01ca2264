// Loading the menu scene from its file, as the game does on every return to the menu.
#include <benchmark/benchmark.h>

#include "app/game.h"

namespace {

void BM_LoadMenuScene(benchmark::State& state) {
    eh::SceneLoader loader(gameRegistry(), EH_SOURCE_SCENES);
    for (auto _ : state) benchmark::DoNotOptimize(loader.load("avastseeen"));
}
BENCHMARK(BM_LoadMenuScene)->Unit(benchmark::kMillisecond);

}  // namespace
