// Scene files: what they build, and the clear message for each way they can be wrong.
#include <gtest/gtest.h>

#include "platform/ui/text_label.h"
#include "probe_world.h"

namespace {

class NeedsButton : public eh::Behaviour {
public:
    eh::Ref<eh::Button> button;
};

class SceneLoaderTest : public ProbeWorld {};

TEST_F(SceneLoaderTest, BuildsObjectsPrefabsAndReferences) {
    write("prefabs/labelled.json", R"({"components": {"Button": {}}, "children": {
        "caption": {"components": {"TextLabel": {"text": "from prefab", "size": 3}}}}})");
    write("world.json", R"({"settings": {"ambientLight": 0.25}, "objects": {
        "ui": {"components": {"Canvas": {}}, "children": {
            "go": {"prefab": "labelled", "position": [1, 2, 3],
                   "children": {"caption": {"components": {"TextLabel": {"text": "GO"}}}}}}},
        "p": {"active": false, "rotation": [0, 90, 0], "components": {"Probe": {"tag": "x", "other": "ui/go"}}}
    }})");
    auto scene = loader_.load("world");
    EXPECT_FLOAT_EQ(scene->ambientLight(), 0.25f);
    eh::SceneObject* go = scene->find("ui/go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->position(), eh::Vec3(1, 2, 3));
    auto* caption = scene->find("ui/go/caption")->get<eh::TextLabel>();
    EXPECT_EQ(caption->text(), "GO");
    EXPECT_FLOAT_EQ(caption->size, 3.0f);  // the prefab's value where the instance says nothing
    auto* probe = scene->find("p")->get<Probe>();
    EXPECT_EQ(probe->other.pointer(), go);
    EXPECT_EQ(probe->tag, "x");
    EXPECT_FALSE(scene->find("p")->activeSelf());
    EXPECT_TRUE(loader_.check("world").empty());
}

struct BadScene {
    const char* name;
    const char* json;
    const char* message;  // what the error must say after the file name
};

const BadScene kBadScenes[] = {
    {"damaged", R"({"objects": {"a": })", "damaged JSON: "},
    // The number as the fuzzer found it: too large even for a double.
    {"number_overflow", R"({"objects": {"a": {"position": [22222e22222222222222220000001787595074, 0, 0]}}})",
     "damaged JSON: number overflow"},
    {"unknown_component", R"({"objects": {"a": {"components": {"Rocket": {}}}}})",
     "/objects/a/components/Rocket: unknown component \"Rocket\""},
    {"unknown_field", R"({"objects": {"a": {"components": {"Probe": {"colour": 1}}}}})",
     "/objects/a/components/Probe/colour: unknown field \"colour\" of Probe"},
    {"state_field", R"({"objects": {"a": {"components": {"Probe": {"value": 3}}}}})",
     "/objects/a/components/Probe/value: \"value\" of Probe is set by the game, not by scene data"},
    {"wrong_kind", R"({"objects": {"a": {"components": {"TextLabel": {"text": 5}}}}})",
     "/objects/a/components/TextLabel/text: expected a text"},
    {"missing_object", R"({"objects": {"a": {"components": {"Probe": {"other": "b/c"}}}}})",
     "/objects/a/components/Probe/other: no object \"b/c\" in the scene"},
    {"unknown_key", R"({"objects": {"a": {"colour": [1, 2, 3]}}})", "/objects/a/colour: unknown key"},
    {"bad_position", R"({"objects": {"a": {"position": [1, 2]}}})",
     "/objects/a/position: expected three numbers [x, y, z]"},
    {"missing_prefab", R"({"objects": {"a": {"prefab": "door"}}})", "/objects/a/prefab: no prefab file "},
    {"prefab_path", R"({"objects": {"a": {"prefab": "../world"}}})",
     "/objects/a/prefab: expected the name of a file in scenes/prefabs"},
    // Longer than a file name may be: the file system refuses even to look.
    {"prefab_name_too_long", R"({"objects": {"a": {"prefab": "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"}}})",
     "/objects/a/prefab: no prefab file "},
    {"not_an_object", R"([1, 2])", "expected an object with \"objects\""},
};

TEST_F(SceneLoaderTest, EveryFaultNamesTheFileThePlaceAndTheProblem) {
    for (const BadScene& bad : kBadScenes) {
        write(std::string(bad.name) + ".json", bad.json);
        try {
            loader_.load(bad.name);
            ADD_FAILURE() << bad.name << " loaded";
        } catch (const eh::SceneError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(std::string(bad.name) + ".json"), std::string::npos) << what;
            EXPECT_NE(what.find(bad.message), std::string::npos) << bad.name << ": " << what;
        }
    }
}

TEST_F(SceneLoaderTest, AReferenceToAnObjectWithoutTheDeclaredComponentIsAnError) {
    registry_.add<NeedsButton>("NeedsButton").ref("button", &NeedsButton::button);
    write("world.json", R"({"objects": {"a": {}, "b": {"components": {"NeedsButton": {"button": "a"}}}}})");
    EXPECT_THROW(
        {
            try {
                loader_.load("world");
            } catch (const eh::SceneError& e) {
                EXPECT_STREQ(e.what(), (folder_ / "world.json").string().append(
                    ": /objects/b/components/NeedsButton/button: object \"a\" has no Button").c_str());
                throw;
            }
        },
        eh::SceneError);
}

TEST_F(SceneLoaderTest, MissingFilesAndNamesThatAreNotPlainAreRefused) {
    EXPECT_THROW(loader_.load("nowhere"), eh::SceneError);
    EXPECT_THROW(loader_.load("../etc/passwd"), eh::SceneError);
    EXPECT_THROW(loader_.load(""), eh::SceneError);
}

TEST_F(SceneLoaderTest, TheCheckListsEveryReferenceLeftUnset) {
    write("world.json", R"({"objects": {"a": {"children": {"b": {"components": {"Probe": {"tag": "t"}}}}}}})");
    auto problems = loader_.check("world");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("/objects/a/children/b/components/Probe/other: reference Probe.other is not set"),
              std::string::npos)
        << problems[0];
}

}  // namespace
