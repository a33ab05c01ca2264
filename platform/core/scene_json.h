// Reads one scene or prefab file into JSON within the loader's limits, keeping its keys in file order.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eh {

using SceneJson = nlohmann::ordered_json;

// Throws SceneError, naming the file as `shown`, for a file that is missing, not a file, larger than
// kMaxSceneFileBytes, nested deeper than kMaxJsonNesting, not JSON, or with a key twice in one object.
SceneJson readSceneJson(const std::filesystem::path& path, const std::string& shown);

// The JSON pointer one step below `base`.
std::string pointerTo(const std::string& base, std::string_view key);

}  // namespace eh
