// The loader's own reading of JSON builds what nlohmann's parser builds, in key order, and refuses a key that
// comes twice; the other files that it refuses are in the loader's tests.
#include "platform/core/scene_json.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/scene_loader.h"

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

class SceneJsonFile : public ::testing::Test {
  protected:
    ~SceneJsonFile() override { fs::remove(file_); }
    eh::SceneJson read(const std::string& text) {
        std::ofstream(file_, std::ios::binary) << text;
        return eh::readSceneJson(file_, file_.string());
    }
    fs::path file_ = fs::temp_directory_path() / ("eh-scene-json-" + std::to_string(::getpid()) + ".json");
};

TEST_F(SceneJsonFile, KeysAndValuesOfEveryKindKeepTheirOrder) {
    const char* const texts[] = {
        R"({"b": 1, "a": {"x": [1, {"y": 2}]}, "c": {"c": null}, "d": [true, "t", -3, 1.5, 1e300]})",
        R"([{}, [], "", 0, {"k": {"k": {"k": 1}}, "j": 2}])",
        R"("just a text")",
    };
    for (const char* text : texts) EXPECT_EQ(read(text).dump(), eh::SceneJson::parse(text).dump()) << text;
}

// nlohmann's parser keeps the last of two; an edit made to the first would be lost without a word.
TEST_F(SceneJsonFile, AKeyThatComesTwiceInOneObjectIsRefusedWhereItComesAgain) {
    struct Repeat {
        const char* text;
        const char* where;
    };
    const Repeat repeats[] = {
        {R"({"b": 1, "a": {}, "b": {"c": null}})", "/b"},
        {R"([{}, {"k": {"k": 1}, "k": 2}])", "/1/k"},
        {R"({"objects": {"door": {}, "door": {"active": false}}})", "/objects/door"},
    };
    for (const Repeat& r : repeats) {
        try {
            read(r.text);
            ADD_FAILURE() << r.text << " was read";
        } catch (const eh::SceneError& e) {
            EXPECT_EQ(std::string(e.what()),
                      file_.string() + ": " + r.where + ": this key comes twice in the same object");
        }
    }
}

}  // namespace
