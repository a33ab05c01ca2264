// A house frame with the player hidden under table 3, where every frame starts a timed sequence that runs
// 2.25 s, so about 135 of them are waiting at any time.
#include <benchmark/benchmark.h>

#include <sstream>

#include "game/game.h"
#include "interaction/codes.h"
#include "interaction/puutetundlikkus.h"

namespace {

void BM_HouseFrameUnderTable3(benchmark::State& state) {
    std::ostringstream errors;
    Game game(EH_SOURCE_SCENES, eh::Store::inMemory(), std::make_unique<eh::RecordingWebOpener>(), errors);
    eh::Engine& engine = game.engine();
    engine.load("mainscene");
    engine.scene().findByName("doktor")->setActive(false);
    // Past the held-back start, then under the table long enough for the sequences to pile up.
    for (int i = 0; i < 11 * 60; ++i) engine.frame(1.0 / 60.0);
    puutetundlikkus::mislauall = kTable3;
    for (int i = 0; i < 3 * 60; ++i) engine.frame(1.0 / 60.0);
    for (auto _ : state) engine.frame(1.0 / 60.0);
    state.counters["sequences"] = static_cast<double>(engine.scheduler().size());
}
BENCHMARK(BM_HouseFrameUnderTable3)->Unit(benchmark::kMicrosecond);

}  // namespace
