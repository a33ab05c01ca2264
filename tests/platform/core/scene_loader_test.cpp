// Scene files: what they build, and the clear message for each way they can be wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/text_label.h"
#include "tests/support/probe_world.h"

namespace {

class NeedsButton : public eh::Behaviour {
  public:
    eh::Ref<eh::Button> button;
};

class SceneLoaderTest : public ProbeWorld {};

TEST_F(SceneLoaderTest, BuildsObjectsPrefabsAndReferences) {
    // The prefab has to be on disk before the load that names it. Its caption sets both text and
    // size, so the instance can override one and inherit the other.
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
    // The position comes from the instance, as the prefab gives none; ui sits at the origin, so
    // world and local position agree.
    EXPECT_EQ(go->position(), eh::Vec3(1, 2, 3));
    auto* caption = scene->find("ui/go/caption")->get<eh::TextLabel>();
    EXPECT_EQ(caption->text(), "GO");
    EXPECT_FLOAT_EQ(caption->size, 3.0f);  // the prefab's value where the instance says nothing
    auto* probe = scene->find("p")->get<Probe>();
    // The path "ui/go" leads to an object built from a prefab, so references must be resolved once
    // prefabs are expanded. The probe being inactive does not prevent it.
    EXPECT_EQ(probe->other.pointer(), go);
    EXPECT_EQ(probe->tag, "x");
    EXPECT_FALSE(scene->find("p")->activeSelf());
    EXPECT_TRUE(loader_.check("world").empty());
}

// Zero or negative times give an empty text.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Objects inside objects through "children", `levels` deep.
std::string nestedObjects(int levels) {
    // One level gives {"objects": {"a": {"children": {}}}}. Each further level adds two braces of
    // JSON depth but one object, so n levels of objects reach a JSON depth of 2 + 2n.
    return R"({"objects": )" + repeat(R"({"a": {"children": )", levels) + "{}" + repeat("}}", levels) + "}";
}

// A scene of `count` empty objects side by side.
std::string sideBySide(int count) {
    std::string objects;
    // Names count from 0, so with a limit of 20000 the first object too many is o20000, the name
    // its error must show. The comma goes before each entry but the first, which keeps the JSON
    // valid for any count.
    for (int i = 0; i < count; ++i) objects += (i ? ", \"o" : "\"o") + std::to_string(i) + "\": {}";
    return R"({"objects": {)" + objects + "}}";
}

struct BadScene {
    // Also names the file or folder made for the row, so it must be unique in the table and
    // acceptable to load() as a scene name.
    std::string name;
    std::optional<std::string> json;  // nothing: a folder of the scene's name
    // Searched for as a part of the error text, so a row may give just the start of a message
    // whose end depends on the parser or the folder.
    std::string message;              // what the error must say after the file name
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
    {"prefab_name_too_long", R"({"objects": {"a": {"prefab": ")" + repeat("g", 300) + R"("}}})",
     "/objects/a/prefab: no prefab file "},
    {"not_an_object", R"([1, 2])", "expected an object with \"objects\""},
    {"folder", std::nullopt, "is not a file"},
    {"too_large", std::string(eh::kMaxSceneFileBytes + 1, ' '),
     "larger than the 8388608 bytes a scene file may have"},
    // Each level of objects is two levels of JSON: the object and its children.
    {"deep_objects", nestedObjects(10000),
     "/objects" + repeat("/a/children", 31) + "/a: nested deeper than 64 levels of [ ] and { }"},
    {"deep_arrays", R"({"objects": {"a": {"position": )" + repeat("[", 10000) + repeat("]", 10000) + "}}}",
     "/objects/a/position" + repeat("/0", 61) + ": nested deeper than 64 levels of [ ] and { }"},
    {"prefab_in_itself", R"({"objects": {"a": {"prefab": "nest"}}})",
     "/objects/a" + repeat("/children/inner", 32) + ": objects nest deeper than 32 levels"},
    {"prefab_fan_out", R"({"objects": {"a": {"prefab": "fan0"}}})", "more than 20000 objects"},
    {"too_many_objects", sideBySide(eh::kMaxSceneObjects + 1), "/objects/o20000: more than 20000 objects"},
    {"far_position", R"({"objects": {"a": {"position": [0, 1e300, 0]}}})",
     "/objects/a/position/1: expected a number from -1000000 to 1000000"},
    {"huge_field", R"({"objects": {"a": {"components": {"TextLabel": {"size": -1e300}}}}})",
     "/objects/a/components/TextLabel/size: expected a finite number within 3.4e38 of 0"},
    {"huge_light", R"({"settings": {"ambientLight": 1e39}, "objects": {}})",
     "/settings/ambientLight: expected a number from -1000000 to 1000000"},
    {"wide_agent", R"({"settings": {"walkMesh": {"agentRadius": 1e9}}, "objects": {}})",
     "/settings/walkMesh/agentRadius: expected a number from -1000000 to 1000000"},
    {"agent_too_many_cells",
     R"({"settings": {"walkMesh": {"agentRadius": 2, "cellSize": 0.01}}, "objects": {}})",
     "/settings/walkMesh/agentRadius: expected a number from 0 to 1 (100 cells of cellSize)"},
    {"tiny_cells", R"({"settings": {"walkMesh": {"cellHeight": 1e-9}}, "objects": {}})",
     "/settings/walkMesh/cellHeight: expected a number from 0.001 to 10"},
    // Sizes, masses and lengths below 0, and lists of a length their field never has.
    {"negative_mass", R"({"objects": {"a": {"components": {"Rigidbody": {"mass": -1}}}}})",
     "/objects/a/components/Rigidbody/mass: expected a number of 0 or more"},
    {"negative_length", R"({"objects": {"a": {"components": {"AudioSource": {"length": -2.5}}}}})",
     "/objects/a/components/AudioSource/length: expected a number of 0 or more"},
    {"negative_label", R"({"objects": {"a": {"components": {"TextLabel": {"size": -6}}}}})",
     "/objects/a/components/TextLabel/size: expected a number of 0 or more"},
    {"negative_box_side", R"({"objects": {"a": {"components": {"BoxCollider": {"size": [1, -1, 1]}}}}})",
     "/objects/a/components/BoxCollider/size/1: expected a number of 0 or more"},
    {"empty_box", R"({"objects": {"a": {"components": {"BoxCollider": {"size": []}}}}})",
     "/objects/a/components/BoxCollider/size: expected a list of 3 numbers, not 0"},
    {"long_colour",
     R"({"objects": {"a": {"components": {"TextLabel": {"colour": [)" + repeat("1, ", 999) + "1]}}}}}",
     "/objects/a/components/TextLabel/colour: expected a list of 3 to 4 numbers, not 1000"},
    {"points_not_in_threes", R"({"objects": {"a": {"components": {"MeshCollider": {"points": [0, 0]}}}}})",
     "/objects/a/components/MeshCollider/points: expected a list of numbers in groups of 3, not 2"},
    {"repeated_key", R"({"objects": {"a": {"active": true, "active": false}}})",
     "/objects/a/active: this key comes twice in the same object"},
    // A path with an empty part: "a/" would find "a", but surely means something else.
    {"reference_ends_in_slash", R"({"objects": {"a": {"components": {"Probe": {"other": "a/"}}}}})",
     "/objects/a/components/Probe/other: expected the path of an object"},
    {"reference_empty_part", R"({"objects": {"a": {"components": {"Probe": {"other": "a//b"}}}}})",
     "/objects/a/components/Probe/other: expected the path of an object"},
};

TEST_F(SceneLoaderTest, EveryFaultNamesTheFileThePlaceAndTheProblemInOneLine) {
    // A prefab whose child uses the prefab itself, and prefabs that each hold the next twice.
    write("prefabs/nest.json", R"({"children": {"inner": {"prefab": "nest"}}})");
    // Doubling 30 times would give 2^30, about a billion, objects at the bottom, yet the chain is
    // just 31 objects deep and passes the nesting limit of 32. The count of objects therefore has
    // to stop it while prefabs are being expanded, not after.
    for (int i = 0; i < 30; ++i) {
        std::string next = "\"fan" + std::to_string(i + 1) + "\"";
        write("prefabs/fan" + std::to_string(i) + ".json",
              R"({"children": {"l": {"prefab": )" + next + R"(}, "r": {"prefab": )" + next + "}}}");
    }
    // Ends the chain with an empty prefab, so that fan29 does not name a missing file.
    write("prefabs/fan30.json", "{}");
    for (const BadScene& bad : kBadScenes) {
        // A row without text gets a folder in place of the file, which exists under the right name
        // but cannot be read as a scene.
        if (bad.json)
            write(bad.name + ".json", *bad.json);
        else
            std::filesystem::create_directory(folder_ / (bad.name + ".json"));
        try {
            loader_.load(bad.name);
            // Does not end the test, so the remaining rows are still tried after one scene loads
            // by mistake.
            ADD_FAILURE() << bad.name << " loaded";
        } catch (const eh::SceneError& e) {
            std::string what = e.what();
            // rfind() from position 0 can match just at the start, so this asks whether the
            // message begins with the file name.
            EXPECT_EQ(what.rfind(loader_.fileOf(bad.name) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(bad.message), std::string::npos) << bad.name << ": " << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

// Reading a pipe would wait for a writer for ever; a folder would read as nothing.
TEST_F(SceneLoaderTest, APrefabThatIsNoFileSaysWhatStandsInItsPlace) {
    std::filesystem::create_directory(folder_ / "prefabs/hollow.json");
    ASSERT_EQ(::mkfifo((folder_ / "prefabs/pipe.json").c_str(), 0600), 0);
    const std::pair<const char*, const char*> cases[] = {{"hollow", "a folder"}, {"pipe", "a named pipe"}};
    for (auto [prefab, what] : cases) {
        write("world.json", std::string(R"({"objects": {"a": {"prefab": ")") + prefab + "\"}}}");
        try {
            loader_.load("world");
            ADD_FAILURE() << prefab << " loaded";
        } catch (const eh::SceneError& e) {
            EXPECT_EQ(std::string(e.what()), loader_.fileOf("world") + ": /objects/a/prefab: the prefab " +
                                                 (folder_ / "prefabs" / prefab).string() + ".json is " +
                                                 what + ", not a file");
        }
    }
}

// The splash without the script that moves it on would show nothing, for good.
TEST_F(SceneLoaderTest, ASceneWithoutWhatTheGameNeedsInItIsRefused) {
    eh::SceneLoader loader(registry_, folder_, {{"world", {"Probe"}}});
    for (const char* json :
         {"{}", R"({"objects": {}})", R"({"objects": {"a": {"components": {"Canvas": {}}}}})"}) {
        write("world.json", json);
        try {
            loader.load("world");
            ADD_FAILURE() << json << " loaded";
        } catch (const eh::SceneError& e) {
            EXPECT_EQ(std::string(e.what()),
                      loader.fileOf("world") +
                          ": /objects: no object carries Probe, which the game needs in this scene");
        }
    }
    write("world.json", R"({"objects": {"a": {"children": {"b": {"components": {"Probe": {}}}}}}})");
    EXPECT_NO_THROW(loader.load("world"));
    // Scenes the needs do not name need nothing.
    write("other.json", "{}");
    EXPECT_NO_THROW(loader.load("other"));
}

TEST_F(SceneLoaderTest, AFolderNamedLikeASceneIsListedForTheCheck) {
    std::filesystem::create_directory(folder_ / "folder.json");
    write("world.json", R"({"objects": {}})");
    // Names come back without .json and in sorted order. The folder is kept in the list so that a
    // check of all scenes reports it instead of passing it over.
    EXPECT_EQ(loader_.sceneNames(), (std::vector<std::string>{"folder", "world"}));
}

TEST_F(SceneLoaderTest, ObjectsAsDeepAndAsManyAsTheLimitsAllowLoad) {
    // What a prefab brings counts towards the nesting: the scene's own levels, one with the prefab, and the
    // prefab's child at the deepest level allowed.
    write("prefabs/levels.json", R"({"children": {"leaf": {}}})");
    // With a limit of 32 this makes 30 levels; the object placed inside them is the 31st and the
    // prefab's leaf the 32nd. The JSON of the file itself goes 63 deep, still under its own limit
    // of 64.
    std::string levels = nestedObjects(eh::kMaxObjectNesting - 2);
    // The innermost children are the one empty pair of braces in the text, so rfind() hits the
    // deepest level.
    levels.replace(levels.rfind("{}"), 2, R"({"a": {"prefab": "levels"}})");
    write("deep.json", levels);
    auto deep = loader_.load("deep");
    // The path has the first a, 30 more and the leaf: 32 names for 32 levels.
    EXPECT_NE(deep->find("a" + repeat("/a", eh::kMaxObjectNesting - 2) + "/leaf"), nullptr);
    write("many.json", sideBySide(eh::kMaxSceneObjects));
    // Exactly the limit must load, while the table above has one object more refused. The scene
    // adds no object of its own to the count.
    EXPECT_EQ(loader_.load("many")->objects().size(), static_cast<std::size_t>(eh::kMaxSceneObjects));
}

TEST_F(SceneLoaderTest, AReferenceToAnObjectWithoutTheDeclaredComponentIsAnError) {
    registry_.add<NeedsButton>("NeedsButton").ref("button", &NeedsButton::button);
    write("world.json", R"({"objects": {"a": {}, "b": {"components": {"NeedsButton": {"button": "a"}}}}})");
    EXPECT_THROW(
        {
            try {
                loader_.load("world");
            } catch (const eh::SceneError& e) {
                EXPECT_STREQ(
                    e.what(),
                    (folder_ / "world.json")
                        .string()
                        .append(": /objects/b/components/NeedsButton/button: object \"a\" has no Button")
                        .c_str());
                throw;
            }
        },
        eh::SceneError);
}

TEST_F(SceneLoaderTest, MissingFilesAndNamesThatAreNotPlainAreRefused) {
    EXPECT_THROW(loader_.load("nowhere"), eh::SceneError);
    // A scene is asked for by plain name, not by path, so a name with folders in it must not lead
    // out of the scene folder.
    EXPECT_THROW(loader_.load("../etc/passwd"), eh::SceneError);
    EXPECT_THROW(loader_.load(""), eh::SceneError);
}

TEST_F(SceneLoaderTest, TheCheckListsEveryReferenceLeftUnset) {
    write("world.json",
          R"({"objects": {"a": {"children": {"b": {"components": {"Probe": {"tag": "t"}}}}}}})");
    auto problems = loader_.check("world");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(
        problems[0].find("/objects/a/children/b/components/Probe/other: reference Probe.other is not set"),
        std::string::npos)
        << problems[0];
}

}  // namespace
