// escape-house: the game, headless runs, scenarios and the scene check.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/windowed.h"
#include "flow/unsaved_escapes.h"
#include "game/game.h"
#include "platform/core/outcome.h"
#include "platform/core/program_name.h"
#include "platform/engine/frame_driver.h"
#include "platform/store/data_dir.h"
#include "tools/bot/autoplay.h"
#include "tools/check/floor_plan.h"
#include "tools/check/scene_check.h"
#include "tools/scenario/scenario.h"
#include "tools/scenario/scenario_commands.h"
#include "tools/soak/soak.h"

namespace {

// Seconds as "5.5", "0" or "12.017".
std::string secondsText(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    std::string s = buf;
    // Three digits follow the point, so the erase stops at the point at the latest and zeros
    // before it stay: 10 prints as "10.000", is cut to "10." and ends as "10", while "5.500"
    // becomes "5.5".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// One problem or more gives exit code 2, with each on its own stderr line; the line on stdout
// comes only with exit code 0.
int reportSceneCheck() {
    std::vector<std::string> problems = checkScenes();
    for (auto& p : problems) std::cerr << "escape-house: " << p << '\n';
    if (!problems.empty()) return 2;
    std::cout << "the scenes are sound\n";
    return 0;
}

int drawHousePlan(const Options& o) {
    // Loaded as for play, so that the plan shows the walk mesh the doctor really walks.
    Game game(defaultScenesFolder(), eh::Store::inMemory(), std::make_unique<eh::RecordingWebOpener>(),
              std::cerr);
    game.engine().load("mainscene");
    eh::WalkMeshInput mesh = game.engine().navigation().walkMeshTriangles();
    std::vector<std::array<eh::Vec3, 3>> triangles;
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
        triangles.push_back({mesh.vertices[mesh.triangles[i]], mesh.vertices[mesh.triangles[i + 1]],
                             mesh.vertices[mesh.triangles[i + 2]]});
    eh::Outcome drawn = plan::drawFloorPlan(game.engine().scene(), o.level, o.floor_plan, &triangles);
    if (drawn) return 0;
    std::cerr << "escape-house: no floor plan: " << drawn.why() << '\n';
    return 2;
}

// Whether the scenario just opened as `script` can be read, and why not.
eh::Outcome readable(const std::filesystem::path& file, const std::ifstream& script) {
    int error = errno;
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return eh::Outcome::failed("there is no such file");
    // A folder opens as a stream that reads nothing.
    if (std::filesystem::is_directory(status)) return eh::Outcome::failed("it is a folder");
    return script ? eh::Outcome::ok() : eh::Outcome::failed(std::strerror(error));
}

// --window is not looked at here, so a scenario shown in the window counts as not windowed, and
// play has to ask for o.window as well. --soak and --autoplay need no test, as parseOptions lets
// them through only with --headless.
bool windowed(const Options& o) {
    return !o.headless && o.run.empty() && !o.check_scenes && o.floor_plan.empty();
}

// Plays what the options ask for on the game as it is set up.
int run(Game& game, const Options& o) {
    eh::Engine& engine = game.engine();
    engine.random().reseed(o.seed);
    if (!o.quiet)
        engine.onSceneLoaded([](const eh::Scene& scene, double t) {
            std::cout << "t=" << secondsText(t) << " scene " << scene.name() << std::endl;
        });
    engine.load(o.scene);
    if (o.autoplay)
        return autoplay(game, o.caught ? AutoplayPlan::lostRun : AutoplayPlan::wayOut, o.dt, std::cout);
    if (!o.run.empty()) {
        std::ifstream script(o.run);
        if (eh::Outcome opened = readable(o.run, script); !opened) {
            std::cerr << "escape-house: cannot read the scenario " << o.run << ": " << opened.why() << '\n';
            return 2;
        }
        if (o.window) return runWindowedScenario(game, o, script);
        eh::FrameDriver driver(engine, o.dt);
        return ScenarioRunner(game, driver, std::cout).run(script, o.run.string());
    }
    if (windowed(o)) return playWindowed(game, o);
    eh::FrameDriver(engine, o.dt).frames(*o.frames);
    return 0;
}

int play(const Options& o) {
    std::filesystem::path data = eh::dataDirectory(o.data_dir, kGameName);
    std::unique_ptr<eh::Store> store;
    if (data.empty()) {
        std::cerr << "escape-house: no home folder to keep escapes in; this run's escapes will not be kept "
                     "(use --data-dir DIR)\n";
        store = eh::Store::inMemory();
    } else {
        // Named before the game is made, so that what the store says on opening carries the game's name.
        eh::setProgramName(std::string(kGameName));
        store = eh::Store::open(eh::storeFile(data), std::cerr);
    }
    std::unique_ptr<eh::WebOpener> web;
    if (windowed(o) || o.window)
        web = windowWebOpener();
    else
        web = std::make_unique<eh::RecordingWebOpener>();
    Game game(defaultScenesFolder(), std::move(store), std::move(web), std::cerr);
    int status = run(game, o);
    // The game's own flushes may still wait for another try; this is the last one.
    if (std::string unsaved = unsavedAtExit(game.store()); !unsaved.empty())
        std::cerr << "escape-house: " << unsaved << '\n';
    return status;
}

// glibc gives every thread that allocates a heap of its own, most of it left unused; the software
// renderer's drawing threads allocate next to nothing, so all threads share the main one (2 MB less).
void shareOneHeap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    shareOneHeap();
    Options o;
    try {
        o = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (windowed(o) && o.frames) throw std::invalid_argument("--frames needs --headless");
        if (!windowed(o) && o.screenshot_at) throw std::invalid_argument("--screenshot needs the window");
        if (o.headless && o.run.empty() && !o.frames && !o.soak && !o.autoplay)
            throw std::invalid_argument("--headless needs --frames N, --run FILE, --soak or --autoplay");
    } catch (const std::invalid_argument& e) {
        std::cerr << "escape-house: " << e.what() << " (see --help)\n";
        return 2;
    }
    if (o.help) {
        std::cout << kUsage << "\nThe commands of a --run scenario, one a line (see docs/scenarios.md):\n"
                  << scenarioUsage();
        return 0;
    }
    if (o.version) {
        std::cout << "escape-house " << EH_VERSION << '\n';
        return 0;
    }
    try {
        if (o.check_scenes) return reportSceneCheck();
        if (!o.floor_plan.empty()) return drawHousePlan(o);
        if (o.soak) return soakRuns(o.seed, o.runs, o.minutes, o.dt, std::cout);
        return play(o);
    } catch (const eh::SceneError& e) {
        std::cerr << "escape-house: " << e.what() << '\n';
        return 2;
    } catch (const std::runtime_error& e) {
        // What stopped a tool's run, such as a floor plan that could not be written.
        std::cerr << "escape-house: " << e.what() << '\n';
        return 1;
    }
}
