// Any bytes as a scene file: the loader builds a scene or throws a SceneError, and never crashes, hangs or
// trips a sanitizer.
#include <cstdint>

#include "game/game.h"
#include "platform/core/scene_loader.h"
#include "tests/support/fuzzed_scene_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzedSceneFolder folder("scene");
    static const eh::SceneLoader loader(gameRegistry(), folder.path());
    folder.hold(data, size);
    try {
        loader.check("fuzzed");
    } catch (const eh::SceneError&) {
        // The clear message a damaged scene is meant to get.
    }
    return 0;
}
