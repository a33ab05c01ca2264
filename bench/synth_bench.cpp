// Making every sound clip the game uses, as the sound output does once at start-up.
#include <benchmark/benchmark.h>

#include "platform/audio/synth.h"

namespace {

void BM_SynthesiseAllClips(benchmark::State& state) {
    for (auto _ : state)
        for (std::string_view name : eh::clipNames()) benchmark::DoNotOptimize(eh::synthesise(name));
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesiseChime(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(eh::synthesise("chime"));
}
BENCHMARK(BM_SynthesiseChime)->Unit(benchmark::kMillisecond);

}  // namespace
