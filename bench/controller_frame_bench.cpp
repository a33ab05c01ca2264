// The interaction controller's per-frame step in the house, at rest and with every door and lid turning, with
// the heap allocations it makes a step (none is the goal: neither case starts a timed sequence).
#include <benchmark/benchmark.h>

#include <sstream>

#include "game/game.h"
#include "interaction/puutetundlikkus.h"
#include "tests/support/allocation_count.h"
#include "tests/support/house_in_motion.h"

namespace {

void BM_ControllerFrame(benchmark::State& state) {
    std::ostringstream errors;
    gameRegistry().resetClassVariables();
    Game game(EH_SOURCE_SCENES, eh::Store::inMemory(), std::make_unique<eh::RecordingWebOpener>(), errors);
    eh::Engine& engine = game.engine();
    engine.load("mainscene");
    // Past the held-back start, so the controller has had its first frame.
    for (int i = 0; i < 11 * 60; ++i) engine.frame(1.0 / 60.0);
    auto& controller = *engine.scene().findByName("pohimangija")->get<puutetundlikkus>();
    if (state.range(0)) setHouseInMotion(controller);
    // The sticks fall and the blocker opens once; every later step finds them so.
    controller.onFrame();

    std::uint64_t before = eh::allocationsOnThisThread();
    for (auto _ : state) controller.onFrame();
    state.counters["allocations/frame"] =
        static_cast<double>(eh::allocationsOnThisThread() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ControllerFrame)
    ->ArgName("moving")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
