// A scenes folder of the fuzzing process's own, holding the input as the scene "fuzzed" with the game's real
// prefabs beside it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class FuzzedSceneFolder {
  public:
    explicit FuzzedSceneFolder(const std::string& kind)
        : path_(std::filesystem::temp_directory_path() /
                ("eh-fuzz-" + kind + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
        std::filesystem::create_directory_symlink(std::filesystem::absolute(EH_SOURCE_SCENES) / "prefabs",
                                                  path_ / "prefabs");
    }
    ~FuzzedSceneFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzedSceneFolder(const FuzzedSceneFolder&) = delete;
    FuzzedSceneFolder& operator=(const FuzzedSceneFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes the input over the scene file "fuzzed".
    void hold(const std::uint8_t* data, std::size_t size) const {
        std::ofstream out(path_ / "fuzzed.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

  private:
    std::filesystem::path path_;
};
