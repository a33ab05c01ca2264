// Any bytes as a scene file: the loader builds a scene or throws a SceneError, and never crashes, hangs or
// trips a sanitizer.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/game.h"
#include "platform/core/scene_loader.h"

namespace {

namespace fs = std::filesystem;

// A scenes folder of this process's own for the input, with the game's real prefabs beside it.
class Folder {
public:
    Folder() : path_(fs::temp_directory_path() / ("eh-fuzz-scene-" + std::to_string(getpid()))) {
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
    static const eh::SceneLoader loader(gameRegistry(), folder.path());
    {
        std::ofstream out(folder.path() / "fuzzed.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        loader.check("fuzzed");
    } catch (const eh::SceneError&) {
        // The clear message a damaged scene is meant to get.
    }
    return 0;
}
