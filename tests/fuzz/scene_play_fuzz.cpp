// Any bytes as a scene file that the game loads and plays three frames of: it stops with a SceneError or goes
// on, and never crashes, hangs or trips a sanitizer. Beyond the loader this reaches every script's start, the
// physics, the walk-mesh bake and the frame loop with whatever the file holds.
#include <cstdint>
#include <ostream>

#include "game/game.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/frame_driver.h"
#include "tests/support/fuzzed_scene_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzedSceneFolder folder("play");
    static std::ostream sink(nullptr);
    // One game for every input, as in play: each load replaces the scene before.
    static Game game(folder.path(), eh::Store::inMemory(), std::make_unique<eh::RecordingWebOpener>(), sink);
    folder.hold(data, size);
    gameRegistry().resetClassVariables();
    try {
        game.engine().load("fuzzed");
        eh::FrameDriver(game.engine(), 1.0 / 60.0).frames(3);
    } catch (const eh::SceneError&) {
        // The clear message a damaged scene is meant to get.
    }
    return 0;
}
