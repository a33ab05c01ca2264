#include "game/game.h"

#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>

#include "enemy/enemy_scripts.h"
#include "flow/flow_scripts.h"
#include "game/sounds.h"
#include "interaction/interaction_scripts.h"
#include "platform/core/program_name.h"
#include "platform/engine/platform_components.h"
#include "scenery/scenery_scripts.h"

const eh::Registry& gameRegistry() {
    static const eh::Registry registry = [] {
        eh::Registry r;
        eh::registerPlatformComponents(r, eh::gameSounds());
        registerEnemyScripts(r);
        registerFlowScripts(r);
        registerInteractionScripts(r);
        registerSceneryScripts(r);
        // A slip in the lists above: the game goes on with the first registration of each.
        if (eh::Outcome taken = r.outcome(); !taken) {
            std::istringstream refusals(taken.why());
            for (std::string line; std::getline(refusals, line);)
                std::cerr << kGameName << ": " << line << '\n';
        }
        return r;
    }();
    return registry;
}

std::filesystem::path defaultScenesFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto candidate : {exe.parent_path() / "scenes",
                               exe.parent_path() / "../share" / std::filesystem::path(kGameName) / "scenes"})
            if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return EH_SOURCE_SCENES;
}

Game::Game(std::filesystem::path scenes, std::unique_ptr<eh::Store> store, std::unique_ptr<eh::WebOpener> web,
           std::ostream& errors)
    : loader_(gameRegistry(), std::move(scenes)),
      store_(std::move(store)),
      web_(std::move(web)),
      engine_(loader_, *store_, *web_, eh::gameSounds(), errors) {
    eh::setProgramName(std::string(kGameName));
}
