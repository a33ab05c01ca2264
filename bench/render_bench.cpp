// The window: the peak memory of the game played in it, one drawn frame of the house at 1280x720, and the
// time from start to the first splash frame.
// Needs a display (tests/with_display.sh makes a virtual one); run with LIBGL_ALWAYS_SOFTWARE=1 to measure
// Mesa's software renderer.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "game/game.h"
#include "game/sounds.h"
#include "platform/app/window.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/physics/first_person_controller.h"
#include "platform/render/renderer.h"

namespace {

std::unique_ptr<Game> newGame(std::ostream& errors) {
    return std::make_unique<Game>(EH_SOURCE_SCENES, eh::Store::inMemory(),
                                  std::make_unique<eh::RecordingWebOpener>(), errors);
}

// The game as a player starts it, window and sound, through the splash into the house and a few seconds
// of the day, every frame drawn. First in the program, since the peak is the process's whole life's.
void BM_WindowedGamePeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        std::ostringstream errors;
        auto game = newGame(errors);
        eh::Engine& engine = game->engine();
        try {
            eh::Window window{std::string(kWindowTitle)};
            engine.audio().setOutput(eh::openSoundDevice(eh::gameSounds(), errors));
            engine.load("splash");
            for (int i = 0; i < 30; ++i) window.step(engine, 1.0 / 30.0);
            engine.load("mainscene");
            while (engine.time() < 13.0) window.step(engine, 1.0 / 30.0);
        } catch (const eh::WindowError& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_WindowedGamePeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

// The hall from its west end, looking east down its length: most of the house's lamps and furniture in view,
// and the axe in hand when asked.
void drawHouse(benchmark::State& state, bool axe_in_hand = false) {
    std::unique_ptr<eh::Window> window;
    try {
        window = std::make_unique<eh::Window>(std::string(kWindowTitle), 1280, 720);
    } catch (const eh::WindowError& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::ostringstream errors;
    auto game = newGame(errors);
    eh::Engine& engine = game->engine();
    engine.load("mainscene");
    for (int i = 0; i < 11 * 60; ++i) engine.frame(1.0 / 60.0);
    eh::SceneObject& player = *engine.scene().findByName("pohimangija");
    player.setPosition({428.5f, 319.14f, 1019.0f});
    player.setRotation(eh::angleAxis(90.0f, eh::kUp));
    if (axe_in_hand) {
        eh::SceneObject& hold = *engine.scene().findByName("axekatte");
        eh::SceneObject& axe = *engine.scene().findByName("axe");
        axe.setParent(hold.parent());
        axe.setPosition(hold.position());
        axe.setRotation(hold.rotation());
    }
    engine.frame(1.0 / 60.0);
    // The shaders are otherwise compiled by the first draw, which is not what this times.
    window->renderer().compileAll();
    for (auto _ : state) {
        window->draw(engine);
        glFinish();
    }
    const eh::Renderer::Stats& s = window->renderer().stats();
    state.counters["draw_calls"] = s.draw_calls;
    state.counters["models"] = s.models;
    state.counters["held"] = s.held;
    state.counters["hidden"] = s.hidden;
    state.counters["lights"] = s.lights;
}

// With as many drawing threads as the environment gives llvmpipe (all the cores unless LP_NUM_THREADS says).
void BM_HouseDrawn(benchmark::State& state) {
    drawHouse(state);
}
BENCHMARK(BM_HouseDrawn)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same with the axe in hand, drawn over the world on a depth of its own.
void BM_HouseDrawnWithTheAxeInHand(benchmark::State& state) {
    drawHouse(state, true);
}
BENCHMARK(BM_HouseDrawnWithTheAxeInHand)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// On two drawing threads, as on the smallest machine the game targets. llvmpipe reads the count when the
// window's display opens.
void BM_HouseDrawnOnTwoThreads(benchmark::State& state) {
    const char* was = std::getenv("LP_NUM_THREADS");
    std::string kept = was ? was : "";
    setenv("LP_NUM_THREADS", "2", 1);
    drawHouse(state);
    if (was)
        setenv("LP_NUM_THREADS", kept.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}
BENCHMARK(BM_HouseDrawnOnTwoThreads)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// From nothing to the splash on screen: the game, its window and its first drawn frame.
void BM_StartToFirstSplashFrame(benchmark::State& state) {
    for (auto _ : state) {
        std::ostringstream errors;
        auto game = newGame(errors);
        game->engine().load("splash");
        try {
            eh::Window window{std::string(kWindowTitle)};
            window.step(game->engine(), 1.0 / 60.0);
            glFinish();
        } catch (const eh::WindowError& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
}
BENCHMARK(BM_StartToFirstSplashFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
