#include "platform/core/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <typeindex>

#include "platform/core/registry.h"
#include "platform/core/scene_json.h"

namespace eh {
namespace {

using Json = SceneJson;

// The separate test for empty is needed because all_of is true of an empty range. The parameter is
// unsigned char because isalnum is undefined for negative values, which a plain char can hold.
bool isPlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

// Names joined by '/', none of them empty: "pohimangija/" would find the object, but is surely a slip.
bool isObjectPath(std::string_view path) {
    return !path.empty() && path.front() != '/' && path.back() != '/' &&
           path.find("//") == std::string_view::npos;
}

// What stands where a file should be.
std::string notAFile(std::filesystem::file_status status) {
    switch (status.type()) {
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::fifo:
            return "a named pipe";
        case std::filesystem::file_type::socket:
            return "a socket";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "a device";
        default:
            return "something else";
    }
}

// How many objects hold this one, itself included.
int nesting(const SceneObject* o) {
    int n = 0;
    for (; o; o = o->parent()) ++n;
    return n;
}

// A reference waiting for resolveRefs. `where` keeps its JSON pointer, so that a failure found
// after the walk can still name the place in the file.
struct PendingRef {
    Component* component;
    const RefInfo* ref;
    std::string target;
    std::string where;
};

// One load: the file being read, the scene being built and the references left to resolve.
class Build {
  public:
    // The registry and the folder are held by reference and must outlive the Build.
    Build(const Registry& registry, const std::filesystem::path& folder, std::string file)
        : registry_(registry), folder_(folder), file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& where, const std::string& problem) const {
        throw SceneError(file_, where, problem);
    }

    std::unique_ptr<Scene> scene(const Json& root, std::string name) {
        if (!root.is_object()) fail("", "expected an object with \"objects\"");
        auto scene = std::make_unique<Scene>(std::move(name));
        scene_ = scene.get();
        for (auto& [key, value] : root.items()) {
            if (key == "settings")
                settings(value, "/settings");
            else if (key != "objects")
                fail(pointerTo("", key), "unknown key; a scene has \"settings\" and \"objects\"");
        }
        // Built after the loop, so an unknown key or a bad setting is reported before any object
        // is made, whatever the order of keys. Without "objects" the scene is empty.
        if (root.contains("objects")) objects(root["objects"], "/objects", nullptr);
        resolveRefs();
        return scene;
    }

    // Each of these components on some object of the scene.
    void require(const Scene& scene, const std::vector<std::string>& needs) const {
        for (const std::string& name : needs) {
            const ComponentType* type = registry_.find(name);
            bool found = false;
            for (auto& o : scene.objects())
                for (auto& c : o->components()) {
                    const Component& component = *c;
                    found = found || (type && std::type_index(typeid(component)) == type->type);
                }
            if (!found)
                fail("/objects", "no object carries " + name + ", which the game needs in this scene");
        }
    }

  private:
    float number(const Json& json, const std::string& where) const {
        if (!json.is_number()) fail(where, "expected a number");
        double d = json.get<double>();
        if (!(std::abs(d) <= kMaxSceneNumber)) fail(where, "expected a number " + sceneNumberRange());
        return static_cast<float>(d);
    }

    void settings(const Json& json, const std::string& where) {
        if (!json.is_object()) fail(where, "expected an object");
        for (auto& [key, value] : json.items()) {
            std::string at = pointerTo(where, key);
            if (key == "ambientLight")
                scene_->setAmbientLight(number(value, at));
            else if (key == "walkMesh")
                walkMesh(value, at);
            else
                fail(at, "unknown setting; a scene has ambientLight and walkMesh");
        }
    }

    void walkMesh(const Json& json, const std::string& where) {
        if (!json.is_object()) fail(where, "expected an object");
        WalkMeshSettings s;
        for (auto& [key, value] : json.items()) {
            std::string at = pointerTo(where, key);
            float v = number(value, at);
            if (!(v > 0.0f)) fail(at, "expected a number above 0");
            if (key == "agentRadius")
                s.agentRadius = v;
            else if (key == "agentHeight")
                s.agentHeight = v;
            else if (key == "agentClimb")
                s.agentClimb = v;
            else if (key == "agentSlope")
                s.agentSlope = v;
            else if (key == "cellSize")
                s.cellSize = v;
            else if (key == "cellHeight")
                s.cellHeight = v;
            else
                fail(at, "unknown walk-mesh setting");
        }
        // Checked here, where the file can be named, rather than when the house bakes its walk mesh.
        const char* setting = nullptr;
        if (Outcome bakes = checkWalkMesh(s, setting); !bakes) fail(pointerTo(where, setting), bakes.why());
        scene_->setWalkMesh(s);
    }

    void objects(const Json& json, const std::string& where, SceneObject* parent) {
        if (!json.is_object()) fail(where, "expected an object of named objects");
        for (auto& [name, value] : json.items()) object(name, value, pointerTo(where, name), parent);
    }

    // The object with its prefab's keys under its own; nothing when it uses no prefab.
    std::optional<Json> expandPrefab(const Json& json, const std::string& where, int depth) {
        if (!json.is_object() || !json.contains("prefab")) return std::nullopt;
        // Counts a chain of prefab files whose top level names another prefab. Prefabs used by
        // children start again from 0 in object(), where the nesting and object limits stop them.
        if (depth >= kMaxPrefabDepth) fail(where, "prefabs nest too deep (a prefab that uses itself?)");
        const Json& name = json["prefab"];
        if (!name.is_string() || !isPlainName(name.get<std::string>()))
            fail(pointerTo(where, "prefab"), "expected the name of a file in scenes/prefabs");
        const Json& file = prefab(name.get<std::string>(), pointerTo(where, "prefab"));
        // The recursion may add files to prefabs_, but `file` stays valid because a std::map does
        // not move its elements.
        std::optional<Json> inner = expandPrefab(file, where, depth + 1);
        Json base = inner ? std::move(*inner) : file;
        // The base is a copy, so the cached prefab stays as read. Merging goes key by key through
        // nested objects, replaces arrays whole and removes a key given as null: a prefab's scale
        // [1, 1, 1] under "scale": [2, 2, 2] becomes [2, 2, 2], and "scale": null drops it.
        // Children are merged unexpanded.
        base.merge_patch(json);
        // The merge brought in the object's own "prefab" key, which object() would reject as
        // unknown.
        base.erase("prefab");
        return base;
    }

    // Each prefab file is read once in a load, however often the scene uses it.
    const Json& prefab(const std::string& name, const std::string& where) {
        if (auto known = prefabs_.find(name); known != prefabs_.end()) return known->second;
        std::filesystem::path file = folder_ / "prefabs" / (name + ".json");
        // Without the error code a name too long for the file system would throw past the loader.
        std::error_code ec;
        auto status = std::filesystem::status(file, ec);
        if (!std::filesystem::exists(status)) fail(where, "no prefab file " + file.string());
        if (!std::filesystem::is_regular_file(status))
            fail(where, "the prefab " + file.string() + " is " + notAFile(status) + ", not a file");
        return prefabs_.emplace(name, readSceneJson(file, file.string())).first->second;
    }

    void object(const std::string& name, const Json& raw, const std::string& where, SceneObject* parent) {
        if (name.empty() || name.find('/') != std::string::npos)
            fail(where, "an object's name must not be empty or contain '/'");
        if (++object_count_ > kMaxSceneObjects)
            fail(where, "more than " + std::to_string(kMaxSceneObjects) +
                            " objects, counting those prefabs bring (prefabs that use others many times?)");
        if (nesting(parent) >= kMaxObjectNesting)
            fail(where, "objects nest deeper than " + std::to_string(kMaxObjectNesting) +
                            " levels, counting those prefabs bring (a prefab that uses itself?)");
        std::optional<Json> expanded = expandPrefab(raw, where, 0);
        const Json& json = expanded ? *expanded : raw;
        if (!json.is_object()) fail(where, "expected an object");
        SceneObject& o = scene_->create(name, parent);
        for (auto& [key, value] : json.items()) {
            std::string at = pointerTo(where, key);
            if (key == "active") {
                if (!value.is_boolean()) fail(at, "expected true or false");
                o.setActive(value.get<bool>());
            } else if (key == "position") {
                o.setLocalPosition(vec3(value, at));
            } else if (key == "rotation") {
                o.setLocalEulerAngles(vec3(value, at));
            } else if (key == "scale") {
                o.setLocalScale(vec3(value, at));
            } else if (key == "components") {
                components(o, value, at);
            } else if (key != "children") {
                fail(at,
                     "unknown key; an object has active, position, rotation, scale, components, children");
            }
        }
        if (json.contains("children")) objects(json["children"], pointerTo(where, "children"), &o);
    }

    Vec3 vec3(const Json& json, const std::string& where) const {
        if (!json.is_array() || json.size() != 3 ||
            !std::all_of(json.begin(), json.end(), [](const Json& e) { return e.is_number(); }))
            fail(where, "expected three numbers [x, y, z]");
        return {number(json[0], where + "/0"), number(json[1], where + "/1"), number(json[2], where + "/2")};
    }

    void components(SceneObject& o, const Json& json, const std::string& where) {
        if (!json.is_object()) fail(where, "expected an object of components by type");
        for (auto& [type_name, fields] : json.items()) {
            std::string at = pointerTo(where, type_name);
            const ComponentType* type = registry_.find(type_name);
            if (!type) fail(at, "unknown component \"" + type_name + "\"");
            if (!fields.is_object()) fail(at, "expected an object of fields");
            Component& c = o.addComponent(type->create());
            for (auto& ref : type->refs) ref.bind(c, nullptr);
            for (auto& [field_name, value] : fields.items())
                field(c, *type, field_name, value, pointerTo(at, field_name));
        }
    }

    void field(Component& c, const ComponentType& type, const std::string& name, const Json& value,
               const std::string& where) {
        if (const RefInfo* ref = type.ref(name)) {
            if (value.is_null()) return;
            if (!value.is_string() || !isObjectPath(value.get<std::string>()))
                fail(where, "expected the path of an object, e.g. \"Canvas/mangu\"");
            refs_.push_back({&c, ref, value.get<std::string>(), where});
            return;
        }
        const FieldInfo* info = type.field(name);
        if (!info) fail(where, "unknown field \"" + name + "\" of " + type.name);
        if (!info->configurable)
            fail(where, "\"" + name + "\" of " + type.name + " is set by the game, not by scene data");
        Value v;
        if (Outcome read = fromJson(info->kind, value, v); !read) fail(where, read.why());
        std::optional<std::size_t> element;
        if (Outcome admitted = info->limits.admits(v, element); !admitted)
            fail(element ? pointerTo(where, std::to_string(*element)) : where, admitted.why());
        info->set(c, v);
    }

    // Must run after the whole tree is built. Paths start at the scene's roots even when the
    // reference came from a prefab.
    void resolveRefs() {
        for (auto& r : refs_) {
            SceneObject* target = scene_->find(r.target);
            if (!target) fail(r.where, "no object \"" + r.target + "\" in the scene");
            // With a non-null target, bind fails when the object lacks a component of the declared
            // kind.
            if (!r.ref->bind(*r.component, target))
                fail(r.where, "object \"" + r.target + "\" has no " + registry_.kindName(r.ref->target));
        }
    }

    const Registry& registry_;
    const std::filesystem::path& folder_;
    std::string file_;
    Scene* scene_ = nullptr;
    std::vector<PendingRef> refs_;
    std::map<std::string, Json> prefabs_;
    int object_count_ = 0;
};

// Walks up from the object, putting each step in front: mangu gives "/children/mangu", then its
// parent Canvas, a root, makes it "/objects/Canvas/children/mangu". For an object from a prefab
// this is its place in the merged scene, not in the file's text.
std::string componentPointer(const SceneObject& o, const std::string& type) {
    std::string p;
    for (const SceneObject* a = &o; a; a = a->parent())
        p = pointerTo(a->parent() ? "/children" : "/objects", a->name()) + p;
    return pointerTo(pointerTo(p, "components"), type);
}

}  // namespace

std::string sceneNumberRange() {
    std::string bound = std::to_string(std::lround(kMaxSceneNumber));
    return "from -" + bound + " to " + bound;
}

SceneLoader::SceneLoader(const Registry& registry, std::filesystem::path folder, SceneNeeds needs)
    : registry_(registry), folder_(std::move(folder)), needs_(std::move(needs)) {}

std::unique_ptr<Scene> SceneLoader::load(std::string_view name) const {
    // Scene names come from scripts and scenarios; never let one reach outside the folder.
    if (!isPlainName(name))
        throw SceneError(std::string(name), "", "not a scene name (letters, digits, '_' and '-' only)");
    std::string file = fileOf(name);
    Build build(registry_, folder_, file);
    std::unique_ptr<Scene> scene = build.scene(readSceneJson(file, file), std::string(name));
    if (auto needs = needs_.find(name); needs != needs_.end()) build.require(*scene, needs->second);
    return scene;
}

std::string SceneLoader::fileOf(std::string_view name) const {
    return (folder_ / (std::string(name) + ".json")).string();
}

std::vector<std::string> SceneLoader::check(std::string_view name) const {
    std::unique_ptr<Scene> scene = load(name);
    std::string file = fileOf(name);
    std::vector<std::string> problems;
    for (auto& o : scene->objects())
        for (auto& c : o->components()) {
            const Component& component = *c;
            const ComponentType* type = registry_.find(typeid(component));
            if (!type) continue;
            for (auto& ref : type->refs)
                if (!ref.isSet(*c))
                    problems.push_back(SceneError(file, pointerTo(componentPointer(*o, type->name), ref.name),
                                                  "reference " + type->name + "." + ref.name + " is not set")
                                           .what());
            for (auto& rule : type->checks)
                if (Outcome sound = rule.holds(*c); !sound)
                    problems.push_back(
                        SceneError(file, pointerTo(componentPointer(*o, type->name), rule.field), sound.why())
                            .what());
        }
    return problems;
}

std::vector<std::string> SceneLoader::sceneNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(folder_, ec))
        // A folder or other non-file named like a scene is listed too, so that the check reports it.
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace eh
