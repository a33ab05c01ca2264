// The loader's own reading of JSON builds what nlohmann's parser builds, key order and repeated keys alike;
// the files that it refuses are in the loader's tests.
#include "platform/core/scene_json.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SceneJsonTest, EveryRealSceneAndPrefabReadsAsNlohmannParsesIt) {
    int files = 0;
    for (auto& entry : fs::recursive_directory_iterator(EH_SOURCE_SCENES)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        EXPECT_EQ(eh::readSceneJson(entry.path(), entry.path().string()), eh::SceneJson::parse(in))
            << entry.path();
        ++files;
    }
    EXPECT_GT(files, 5);
}

TEST(SceneJsonTest, RepeatedKeysKeepTheFirstPlaceAndTheLastValue) {
    const char* const texts[] = {
        R"({"b": 1, "a": {"x": [1, {"y": 2}]}, "b": {"c": null}, "a": [true, "t", -3, 1.5, 1e300]})",
        R"([{}, [], "", 0, {"k": {"k": {"k": 1}}, "k": 2}])",
        R"("just a text")",
    };
    fs::path file = fs::temp_directory_path() / ("eh-scene-json-" + std::to_string(::getpid()) + ".json");
    for (const char* text : texts) {
        std::ofstream(file, std::ios::binary) << text;
        EXPECT_EQ(eh::readSceneJson(file, file.string()).dump(), eh::SceneJson::parse(text).dump()) << text;
    }
    fs::remove(file);
}

}  // namespace
