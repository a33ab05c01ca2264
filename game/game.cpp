#include "game/game.h"

#include <unistd.h>

#include <algorithm>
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

namespace {

// The script that makes each scene work: without it a scene would stand still for good.
eh::SceneNeeds gameSceneNeeds() {
    return {
        {"splash", {"pikso"}},        {"avastseeen", {"avastseen"}},
        {"surnud", {"surnudstseen"}}, {"mainscene", {"puutetundlikkus", "liikumine", "mangualgus"}},
        {"onnitlused", {"congrats"}},
    };
}

#ifndef __EMSCRIPTEN__
bool inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), file.begin(), file.end()).first == folder.end();
}
#endif

}  // namespace

std::filesystem::path defaultScenesFolder() {
#ifdef __EMSCRIPTEN__
    // Under node the program is node itself: only the build's own runs of it get that far.
    return EH_SOURCE_SCENES;
#else
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return EH_SOURCE_SCENES;
    std::filesystem::path beside = exe.parent_path() / "scenes";
    for (auto candidate :
         {beside, exe.parent_path() / "../share" / std::filesystem::path(kGameName) / "scenes"})
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    // Only the build's own programs read the source tree's scenes. A copy of the game elsewhere looks beside
    // itself, and says there which folder it is missing, rather than reading scenes that may have changed.
    std::filesystem::path build = std::filesystem::weakly_canonical(EH_BUILD_TREE, ec);
    return inside(exe, build) ? std::filesystem::path(EH_SOURCE_SCENES) : beside;
#endif
}

Game::Game(std::filesystem::path scenes, std::unique_ptr<eh::Store> store, std::unique_ptr<eh::WebOpener> web,
           std::ostream& errors)
    : loader_(gameRegistry(), std::move(scenes), gameSceneNeeds()),
      store_(std::move(store)),
      web_(std::move(web)),
      engine_(loader_, *store_, *web_, eh::gameSounds(), errors) {
    eh::setProgramName(std::string(kGameName));
}
