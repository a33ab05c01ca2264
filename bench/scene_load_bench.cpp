// The menu: loading its scene from its file, as the game does on every return to it, and one of its frames.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/game.h"

namespace {

void BM_LoadMenuScene(benchmark::State& state) {
    eh::SceneLoader loader(gameRegistry(), EH_SOURCE_SCENES);
    for (auto _ : state) benchmark::DoNotOptimize(loader.load("avastseeen"));
}
BENCHMARK(BM_LoadMenuScene)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    std::ostringstream errors;
    Game game(EH_SOURCE_SCENES, eh::Store::inMemory(), std::make_unique<eh::RecordingWebOpener>(), errors);
    game.engine().load("avastseeen");
    for (auto _ : state) game.engine().frame(1.0 / 60.0);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
