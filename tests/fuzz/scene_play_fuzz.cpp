// Any bytes as a scene file that the game loads and plays three frames of: it stops with a SceneError or goes
// on, and never crashes, hangs or trips a sanitizer. Beyond the loader this reaches every script's start, the
// physics, the walk-mesh bake and the frame loop with whatever the file holds.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game.h"
#include "platform/core/scene_loader.h"

namespace {

namespace fs = std::filesystem;

// A scenes folder of this process's own for the input, with the game's real prefabs beside it.
class Folder {
public:
    Folder() : path_(fs::temp_directory_path() / ("eh-fuzz-play-" + std::to_string(getpid()))) {
        fs::create_directories(path_);
        fs::create_directory_symlink(fs::absolute(EH_SOURCE_SCENES) / "prefabs", path_ / "prefabs");
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    static std::ostream sink(nullptr);
    // One game for every input, as in play: each load replaces the scene before.
    static Game game(folder.path(), eh::Store::inMemory(), std::make_unique<eh::RecordingWebOpener>(), sink);
    {
        std::ofstream out(folder.path() / "fuzzed.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    gameRegistry().resetClassVariables();
    try {
        game.engine().load("fuzzed");
        for (int i = 0; i < 3; ++i) game.engine().frame(1.0 / 60.0);
    } catch (const eh::SceneError&) {
        // The clear message a damaged scene is meant to get.
    }
    return 0;
}
