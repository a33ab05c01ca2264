// A rendered frame of the house in the real window at 1280x720: the game's frame, the drawing and the swap.
// Needs a display; scripts/bench gives it a virtual one with Mesa's software renderer.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/game.h"
#include "platform/app/window.h"
#include "platform/physics/first_person_controller.h"
#include "platform/render/renderer.h"

namespace {

void BM_RenderedHouseFrame(benchmark::State& state) {
    std::unique_ptr<eh::Window> window;
    try {
        window = std::make_unique<eh::Window>(1280, 720);
    } catch (const eh::WindowError& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::ostringstream errors;
    Game game(EH_SOURCE_SCENES, eh::Store::inMemory(), std::make_unique<eh::RecordingWebOpener>(), errors);
    eh::Engine& engine = game.engine();
    engine.load("mainscene");
    while (engine.time() < 10.5) engine.frame(1.0 / 60.0);
    // The treatment room from its north end, its lamp ahead, the player slowly turning.
    eh::SceneObject* player = engine.scene().findByName("pohimangija");
    player->setPosition({432.8f, 319.14f, 1014.6f});
    player->setRotation(eh::angleAxis(180.0f, eh::kUp));
    auto* walker = player->get<eh::FirstPersonController>();
    for (auto _ : state) {
        walker->look(0.2f, 0.0f);
        window->step(engine, 1.0 / 60.0);
    }
    state.counters["drawCalls"] = window->renderer().stats().draw_calls;
    state.counters["models"] = window->renderer().stats().models;
}
BENCHMARK(BM_RenderedHouseFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
