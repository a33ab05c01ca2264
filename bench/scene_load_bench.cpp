// The menu: loading its scene from its file, as the game does on every return to it, and one of its frames.
// And a generated scene of many objects side by side, up to the most a scene may have: its load time grows in
// step with the number of objects.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/game.h"

namespace {

void BM_LoadMenuScene(benchmark::State& state) {
    eh::SceneLoader loader(gameRegistry(), EH_SOURCE_SCENES);
    for (auto _ : state) benchmark::DoNotOptimize(loader.load("avastseeen"));
}
BENCHMARK(BM_LoadMenuScene)->Unit(benchmark::kMillisecond);

// Objects with a place, a turn and a text label each, in a scenes folder of their own.
std::filesystem::path writeWideScene(int objects) {
    auto folder = std::filesystem::temp_directory_path() / ("eh-bench-wide-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / "wide.json");
    out << R"({"objects": {)";
    for (int i = 0; i < objects; ++i)
        out << (i ? ",\n" : "\n") << "\"object" << i << R"(": {"position": [)" << i % 100 << ", 318.2, "
            << i / 100 << R"(], "rotation": [0, 90, 0], "components": {"TextLabel": {"text": "label )" << i
            << R"(", "size": 4}}})";
    out << "}}\n";
    return folder;
}

void BM_LoadWideScene(benchmark::State& state) {
    std::filesystem::path folder = writeWideScene(static_cast<int>(state.range(0)));
    eh::SceneLoader loader(gameRegistry(), folder);
    for (auto _ : state) benchmark::DoNotOptimize(loader.load("wide"));
    std::filesystem::remove_all(folder);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadWideScene)
    ->Arg(eh::kMaxSceneObjects / 8)
    ->Arg(eh::kMaxSceneObjects / 4)
    ->Arg(eh::kMaxSceneObjects / 2)
    ->Arg(eh::kMaxSceneObjects)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_MenuFrame(benchmark::State& state) {
    std::ostringstream errors;
    Game game(EH_SOURCE_SCENES, eh::Store::inMemory(), std::make_unique<eh::RecordingWebOpener>(), errors);
    game.engine().load("avastseeen");
    for (auto _ : state) game.engine().frame(1.0 / 60.0);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
