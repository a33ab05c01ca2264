// Making every sound clip the game uses, as the sound output does once at start-up, and what opening the
// output costs the first frame while the clips are made beside it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "game/sounds.h"
#include "platform/audio/audio_device.h"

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

void BM_OpenSoundOutput(benchmark::State& state) {
    // OpenAL Soft's silent device: the same work as a sound card's, without one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    for (auto _ : state) {
        auto output = eh::openSoundDevice(eh::gameSounds(), std::cerr);
        state.PauseTiming();
        output.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSoundOutput)->Unit(benchmark::kMillisecond);

}  // namespace
