#include "tools/check/scene_check.h"

#include <iostream>
#include <set>
#include <system_error>

#include "game/game.h"
#include "tools/check/house_check.h"

std::vector<std::string> checkScenes() {
    Game game(defaultScenesFolder(), eh::Store::inMemory(), std::make_unique<eh::RecordingWebOpener>(),
              std::cerr);
    const eh::SceneLoader& loader = game.loader();
    std::error_code ec;
    if (!std::filesystem::is_directory(loader.folder(), ec))
        return {loader.folder().string() +
                ": there is no scenes folder here; the game needs its scenes beside it"};
    std::set<std::string> names;
    for (auto& name : loader.sceneNames()) names.insert(name);
    // A scene the game needs is checked even when its file is missing, so that the check says so.
    for (auto& [name, needs] : loader.needs()) names.insert(name);
    std::vector<std::string> problems;
    bool house = false;
    for (auto& name : names) {
        try {
            for (auto& p : loader.check(name)) problems.push_back(p);
            house = house || name == "mainscene";
        } catch (const eh::SceneError& e) {
            problems.push_back(e.what());
        }
    }
    if (house)
        for (auto& p : checkHouse(game)) problems.push_back("mainscene: " + p);
    return problems;
}
