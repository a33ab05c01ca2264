#include "tools/check/scene_check.h"

#include <iostream>

#include "game/game.h"
#include "tools/check/house_check.h"

std::vector<std::string> checkScenes() {
    Game game(defaultScenesFolder(), eh::Store::inMemory(), std::make_unique<eh::RecordingWebOpener>(),
              std::cerr);
    const eh::SceneLoader& loader = game.loader();
    std::vector<std::string> problems;
    bool house = false;
    for (auto& name : loader.sceneNames()) {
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
