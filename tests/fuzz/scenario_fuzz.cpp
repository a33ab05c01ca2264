// Any bytes as a scenario script, played against a headless game freshly in the menu: each line runs or fails
// with its message, and nothing crashes or trips a sanitizer. Lines that would step past a couple of game
// seconds are left out, so that every input stays quick and the house (seconds away from the menu) is not
// loaded.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/game.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/frame_driver.h"
#include "tools/scenario/scenario.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr double kGameSeconds = 2.0;

// The most game time a line may step: an overestimate, so the budget holds whatever the runner accepts.
double secondsStepped(const std::vector<std::string>& words) {
    if (words.size() < 2) return kDt;
    double n = std::strtod(words[1].c_str(), nullptr);
    if (!std::isfinite(n)) n = 0;
    if (words[0] == "frames") return std::abs(n) * kDt;
    if (words[0] == "wait") return std::abs(n) + kDt;
    return kDt;
}

// Loading the house is slow and reached only by loading it; a line naming it is left out.
bool playable(const std::string& line, double& budget) {
    std::vector<std::string> words;
    try {
        words = scenarioWords(line);
    } catch (const std::invalid_argument&) {
        return true;  // the runner's own message for it
    }
    if (words.empty()) return true;
    if (words[0] == "load" && words.size() > 1 && words[1] == "mainscene") return false;
    double cost = secondsStepped(words);
    if (cost > budget) return false;
    budget -= cost;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::ostream sink(nullptr);
    // One game for every input: making its physics and navigation afresh costs more than most inputs.
    static Game game(EH_SOURCE_SCENES, eh::Store::inMemory(), std::make_unique<eh::RecordingWebOpener>(),
                     sink);
    gameRegistry().resetClassVariables();
    game.engine().random().reseed(1);
    game.engine().keyboard().close();
    game.engine().load("avastseeen");
    eh::FrameDriver driver(game.engine(), kDt);
    ScenarioRunner runner(game, driver, sink);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    double budget = kGameSeconds;
    try {
        for (std::string line; std::getline(script, line);) {
            if (!playable(line, budget)) continue;
            std::istringstream one(line);
            if (runner.run(one, "fuzzed") != 0) break;
        }
    } catch (const eh::SceneError&) {
        // A scene that can't be loaded ends the run with its message, as it ends the game.
    }
    return 0;
}
