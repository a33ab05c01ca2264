// The house: one frame with the player walking and the doctor's agent following him, one with the player
// standing while the doctor goes his rounds, one with the doctor chasing the player through a doorway; baking
// its walk mesh, and loading the scene.
#include <benchmark/benchmark.h>

#include <sstream>

#include "enemy/liikumine.h"
#include "game/game.h"
#include "interaction/codes.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/walk_mesh_input.h"
#include "platform/physics/first_person_controller.h"

namespace {

std::unique_ptr<Game> house(std::ostream& errors) {
    auto game = std::make_unique<Game>(EH_SOURCE_SCENES, eh::Store::inMemory(),
                                       std::make_unique<eh::RecordingWebOpener>(), errors);
    game->engine().load("mainscene");
    return game;
}

// Past the held-back start, so the player is in the world.
void pastTheHold(eh::Engine& engine) {
    for (int i = 0; i < 11 * 60; ++i) engine.frame(1.0 / 60.0);
}

void BM_HouseFrame(benchmark::State& state) {
    std::ostringstream errors;
    auto game = house(errors);
    eh::Engine& engine = game->engine();
    pastTheHold(engine);
    eh::SceneObject* player = engine.scene().findByName("pohimangija");
    auto* walker = player->get<eh::FirstPersonController>();
    eh::NavAgent* agent = nullptr;
    for (auto& o : engine.scene().objects())
        if (auto* a = o->get<eh::NavAgent>()) agent = a;
    walker->setMove({0.0f, 1.0f});
    for (auto _ : state) {
        walker->look(0.5f, 0.0f);  // walks in circles
        if (agent) agent->setDestination(player->position());
        engine.frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_HouseFrame)->Unit(benchmark::kMicrosecond);

void BM_HouseIdleFrame(benchmark::State& state) {
    std::ostringstream errors;
    auto game = house(errors);
    eh::Engine& engine = game->engine();
    pastTheHold(engine);
    for (auto _ : state) engine.frame(1.0 / 60.0);
}
BENCHMARK(BM_HouseIdleFrame)->Unit(benchmark::kMicrosecond);

// The doctor runs after the player from the hall through the examination room's doorway. He is put back in
// the hall before he reaches the player, so that every frame is one of the chase through the doorway.
void BM_HouseFrameDoctorChasesThroughDoorway(benchmark::State& state) {
    std::ostringstream errors;
    auto game = house(errors);
    eh::Engine& engine = game->engine();
    pastTheHold(engine);
    eh::SceneObject* player = engine.scene().findByName("pohimangija");
    eh::SceneObject* doctor = engine.scene().findByName("doktor");
    const eh::Vec3 inTheHall{437.6f, 318.2f, 1019.0f};
    player->setPosition({437.6f, 319.14f, 1012.4f});
    auto chaseFromTheHall = [&] {
        doctor->setPosition(inTheHall);
        liikumine::kuhuliigub = kChasesPlayer;
    };
    chaseFromTheHall();
    // The first run opens the door for him; the ones measured find it open.
    for (int i = 0; i < 6 * 60 && doctor->position().z > 1014.5f; ++i) engine.frame(1.0 / 60.0);
    if (doctor->position().z > 1014.5f) {
        state.SkipWithError("the doctor did not get through the doorway");
        return;
    }
    chaseFromTheHall();
    std::int64_t runs = 0;
    for (auto _ : state) {
        if (doctor->position().z < 1014.5f) {
            chaseFromTheHall();
            ++runs;
        }
        engine.frame(1.0 / 60.0);
    }
    if (liikumine::kuhuliigub != kChasesPlayer) state.SkipWithError("the chase ended");
    state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_HouseFrameDoctorChasesThroughDoorway)->Unit(benchmark::kMicrosecond);

void BM_BakeHouseWalkMesh(benchmark::State& state) {
    std::ostringstream errors;
    auto game = house(errors);
    eh::Scene& scene = game->engine().scene();
    if (!scene.walkMesh()) {
        state.SkipWithError("the house asks for no walk mesh");
        return;
    }
    eh::WalkMeshInput input = eh::walkMeshInput(scene);
    eh::Navigation navigation;
    for (auto _ : state) benchmark::DoNotOptimize(navigation.bake(input, *scene.walkMesh()));
}
BENCHMARK(BM_BakeHouseWalkMesh)->Unit(benchmark::kMillisecond);

void BM_LoadHouse(benchmark::State& state) {
    std::ostringstream errors;
    auto game = house(errors);
    for (auto _ : state) game->engine().load("mainscene");
}
BENCHMARK(BM_LoadHouse)->Unit(benchmark::kMillisecond);

}  // namespace
