// One running game: every script declared, the scenes folder, the store, the web opener and the engine.
// The executable, the scenario runner, tests and benchmarks all start the game through this.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "platform/core/registry.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

// What the game is called: the name that begins its messages and names its data folder, and its window's
// title.
inline constexpr std::string_view kGameName = "escape-house";
inline constexpr std::string_view kWindowTitle = "Escape House";

// The platform's components and every script of the game.
const eh::Registry& gameRegistry();
// The scenes folder: beside the executable or in its installed share/ folder; for the build's own programs
// without either, the source tree's.
std::filesystem::path defaultScenesFolder();

class Game {
  public:
    Game(std::filesystem::path scenes, std::unique_ptr<eh::Store> store, std::unique_ptr<eh::WebOpener> web,
         std::ostream& errors);

    eh::Engine& engine() { return engine_; }
    eh::Store& store() { return *store_; }
    eh::WebOpener& web() { return *web_; }
    const eh::SceneLoader& loader() const { return loader_; }

  private:
    eh::SceneLoader loader_;
    std::unique_ptr<eh::Store> store_;
    std::unique_ptr<eh::WebOpener> web_;
    eh::Engine engine_;
};
