// Builds scenes from the JSON files in the scenes folder, with prefabs from its prefabs/ folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.h"

namespace eh {

class Registry;

// What a scene may hold: far above what the game's scenes use (the house is 72 KB, nests its JSON 14 deep
// and its objects 5 deep, and has 538 objects), and low enough that a broken file fails in a moment.
constexpr std::uintmax_t kMaxSceneFileBytes = 8u << 20;  // checked before the file is read
constexpr int kMaxJsonNesting = 64;    // arrays and objects in one file, checked while it is parsed
constexpr int kMaxObjectNesting = 32;  // objects in objects, prefabs expanded: the loader recurses per level
constexpr int kMaxSceneObjects = 20000;  // prefabs expanded: bounds prefabs that use others many times
constexpr int kMaxPrefabDepth = 8;       // prefabs made from prefabs, for one object
// Positions, angles, scales and settings read by the loader: a float there still tells a tenth of a unit.
constexpr double kMaxSceneNumber = 1e6;
// The bound as messages say it: "from -1000000 to 1000000".
std::string sceneNumberRange();

// A scene file that can't be used: which file, where in it (a JSON pointer) and what is wrong.
class SceneError : public std::runtime_error {
  public:
    SceneError(const std::string& file, const std::string& where, const std::string& problem)
        : std::runtime_error(file + ": " + (where.empty() ? "" : where + ": ") + problem) {}
};

// What a scene of a given name must hold to work: the components (by name) that some object must carry, such
// as the script that moves the splash on to the menu.
using SceneNeeds = std::map<std::string, std::vector<std::string>, std::less<>>;

class SceneLoader {
  public:
    SceneLoader(const Registry& registry, std::filesystem::path folder, SceneNeeds needs = {});

    // Throws SceneError for a missing or damaged file, an unknown component or field, a value of the wrong
    // kind or outside its field's limits, a reference to a missing object or to one without the component of
    // the declared kind, or a scene without what its needs say.
    std::unique_ptr<Scene> load(std::string_view name) const;
    // Loads the scene and also lists every declared reference that the scene leaves unset.
    std::vector<std::string> check(std::string_view name) const;
    // The file a scene is read from.
    std::string fileOf(std::string_view name) const;
    // The names of every scene in the folder.
    std::vector<std::string> sceneNames() const;
    const Registry& registry() const { return registry_; }
    const std::filesystem::path& folder() const { return folder_; }
    const SceneNeeds& needs() const { return needs_; }

  private:
    const Registry& registry_;
    std::filesystem::path folder_;
    SceneNeeds needs_;
};

}  // namespace eh
