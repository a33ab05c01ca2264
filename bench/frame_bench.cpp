// One frame of a scene of 500 objects, 100 of them with a script that, like most of the game's per-frame
// steps, tests a few values and moves its object, and keeps a timed sequence going.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/sounds.h"
#include "platform/core/registry.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/platform_components.h"
#include "platform/store/store.h"

namespace {

class Drifter : public eh::Behaviour {
  public:
    void onStart() override { start(blink()); }
    void onFrame() override {
        eh::SceneObject& o = object();
        eh::Vec3 p = o.position();
        if (p.z < 1000.0f && ticks_ % 4 != 3) o.setPosition(p + eh::Vec3{0.0f, 0.0f, 0.5f * deltaTime()});
    }
    eh::Sequence blink() {
        for (;;) {
            co_await eh::wait(0.5f);
            ++ticks_;
        }
    }

  private:
    int ticks_ = 0;
};

// 100 rooms, each a parent with four children; one child in each room carries the script.
std::string sceneJson() {
    std::ostringstream json;
    json << R"({"objects": {)";
    for (int room = 0; room < 100; ++room) {
        json << (room ? "," : "") << "\"room" << room << "\": {\"position\": [" << room
             << ", 0, 0], \"children\": {";
        for (int i = 0; i < 4; ++i) {
            json << (i ? "," : "") << "\"part" << i << "\": {\"position\": [0, " << i << ", 1]";
            if (i == 0) json << R"(, "components": {"Drifter": {}})";
            json << "}";
        }
        json << "}}";
    }
    json << "}}";
    return json.str();
}

void BM_Frame500Objects100Scripts(benchmark::State& state) {
    eh::Registry registry;
    eh::registerPlatformComponents(registry, eh::gameSounds());
    registry.add<Drifter>("Drifter");
    auto folder = std::filesystem::temp_directory_path() / ("eh-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "bench.json") << sceneJson();

    eh::SceneLoader loader(registry, folder);
    auto store = eh::Store::inMemory();
    eh::RecordingWebOpener web;
    std::ostringstream errors;
    eh::Engine engine(loader, *store, web, eh::gameSounds(), errors);
    engine.load("bench");
    engine.frame(1.0 / 60.0);
    for (auto _ : state) engine.frame(1.0 / 60.0);
    state.counters["objects"] = static_cast<double>(engine.scene().objects().size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Frame500Objects100Scripts)->Unit(benchmark::kMicrosecond);

}  // namespace
