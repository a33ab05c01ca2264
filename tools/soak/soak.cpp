#include "tools/soak/soak.h"

#include <array>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>

#include "game/game.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_driver.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "tools/scenario/path_follower.h"
#include "tools/scenario/player_hands.h"
#include "tools/scenario/standing_spot.h"
#include "tools/soak/soak_checks.h"

namespace {

// Where a random walk may head for: every interactive volume and item, and the note.
constexpr std::array kPlaces = {
    "arstiuks",   "arstiuks2", "arstiuks3", "arstiuks4", "arstiuks5", "arstikapp", "arstikapp2",
    "peitukappi", "kast",      "laud1",     "laud2",     "laud3",     "laud4",     "fridge",
    "seif",       "pulk",      "pulk1",     "axe",       "voti",      "voti1",     "pogenemisuksparis",
    "salakood",   "doktor",    "kelder"};

// Takes one element, each with the same chance. The container must not be empty, as size() - 1
// would wrap round; lists of buttons are tested before the call.
template <class C>
auto pick(const C& from, std::mt19937_64& rng) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
}

// A random player: it picks something to do, does it for a while, and picks again.
class RandomPlayer {
  public:
    RandomPlayer(eh::Engine& engine, std::uint64_t seed) : engine_(engine), hands_(engine), rng_(seed) {}

    // The walk and the player's object belong to the old scene, so both are replaced before the
    // next act(). The pointer is null in a scene without the player.
    void sceneLoaded(const eh::Scene& scene) {
        stop();
        player_ = scene.findByName("pohimangija");
    }

    // Called before each frame.
    void act() {
        // This also cuts off a walk that has used up its time, because choose() starts with
        // stop().
        if (engine_.time() >= until_) choose();
        if (walk_) {
            // Without a player there is no input, which ends the walk just as arrival does.
            // stuck() may use player_ freely, as it is asked only when there is input.
            auto input =
                player_ ? walk_->steer(feet(*player_), eh::yawOf(player_->rotation())) : std::nullopt;
            if (input && stuck()) {
                // Against a shut door or something in the way: do what the screen offers, then think again.
                auto shown = hands_.shownButtons();
                if (!shown.empty()) engine_.press(*pick(shown, rng_));
                stop();
                // This replaces what was left of the walk's longer time.
                until_ = engine_.time() + 1.0;
            } else if (input) {
                hands_.stick({0.0f, input->push}, input->turn);
            } else {
                // There: look for the next thing at once.
                stop();
                hands_.stick(move_);
                until_ = engine_.time();
            }
        } else {
            // The turn is a rate here, so it is scaled by the frame time: 120 degrees a second at
            // 1/60 s turns 2 degrees. A walk's turn is passed on as the follower gives it.
            hands_.stick(move_, turn_ * engine_.deltaTime());
        }
    }

  private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    eh::Vec3 feet(const eh::SceneObject& player) const {
        return player.position() - eh::Vec3{0.0f, capsuleOf(player).height / 2, 0.0f};
    }
    // No headway on the walk for a while.
    bool stuck() {
        // Headway is measured from the best distance so far, not from the last frame, so slow
        // progress adds up and swaying to and fro counts for nothing. From 5.0 left, the clock
        // restarts once less than 4.8 is left.
        float left = walk_->remaining(feet(*player_));
        if (left < best_left_ - 0.2f) {
            best_left_ = left;
            best_at_ = engine_.time();
        }
        return engine_.time() - best_at_ > 1.5;
    }
    void stop() {
        walk_.reset();
        move_ = eh::Vec2{0.0f};
        turn_ = 0.0f;
    }

    // While the keyboard is open, about half the choices go to it. The others split into 30% a
    // button, 30% a walk, 30% a random stick and 10% standing still. The time drawn first holds
    // for each of them, except that a planned walk sets its own.
    void choose() {
        stop();
        until_ = engine_.time() + uniform(0.2, 3.0);
        if (engine_.keyboard().isOpen() && chance(0.5)) return useKeyboard();
        double roll = uniform(0.0, 1.0);
        if (roll < 0.3) {
            auto shown = hands_.shownButtons();
            if (!shown.empty()) engine_.press(*pick(shown, rng_));
        } else if (roll < 0.6) {
            headFor(pick(kPlaces, rng_));
        } else if (roll < 0.9) {
            move_ = {static_cast<float>(uniform(-1.0, 1.0)), static_cast<float>(uniform(-1.0, 1.0))};
            turn_ = static_cast<float>(uniform(-120.0, 120.0));
        }
        // Otherwise it stands still, and lets the doctor come.
    }

    void headFor(const char* place) {
        eh::SceneObject* target = engine_.scene().findByName(place);
        if (!player_ || !target || !player_->activeInHierarchy()) return;
        auto on_mesh = engine_.navigation().nearestPoint(target->position(), 1.5f);
        if (!on_mesh) return;
        // A place out of reach is passed over: the random player heads somewhere else later.
        if (PathFollower::plan(engine_.navigation(), feet(*player_), *on_mesh, walk_)) {
            until_ = engine_.time() + 25.0;
            best_left_ = 1e9f;
            best_at_ = engine_.time();
        }
    }

    void useKeyboard() {
        eh::NumericKeyboard& keys = engine_.keyboard();
        double roll = uniform(0.0, 1.0);
        if (roll < 0.3) {
            // The code as the player read it from the note.
            eh::SceneObject* note = engine_.scene().findByName("texts");
            auto* text = note ? note->get<eh::TextLabel>() : nullptr;
            if (text) keys.type(text->text());
        } else if (roll < 0.6) {
            keys.type(std::to_string(std::uniform_int_distribution<int>(0, 9999)(rng_)));
        } else if (roll < 0.8) {
            keys.erase();
        } else {
            keys.pressDone();
        }
    }

    eh::Engine& engine_;
    PlayerHands hands_;
    std::mt19937_64 rng_;
    eh::SceneObject* player_ = nullptr;
    double until_ = 0.0;
    std::optional<PathFollower> walk_;
    eh::Vec2 move_{0.0f};
    float turn_ = 0.0f;  // degrees a second
    float best_left_ = 0.0f;
    double best_at_ = 0.0;
};

}  // namespace

SoakResult soakRun(std::uint64_t seed, double minutes, double dt) {
    gameRegistry().resetClassVariables();
    std::ostringstream errors;
    Game game(defaultScenesFolder(), eh::Store::inMemory(), std::make_unique<eh::RecordingWebOpener>(),
              errors);
    eh::Engine& engine = game.engine();
    engine.random().reseed(seed);
    SoakChecks checks(engine, game.store());
    SoakResult result;
    RandomPlayer player(engine, seed);
    engine.onSceneLoaded([&](const eh::Scene& scene, double) {
        checks.sceneLoaded(scene);
        player.sceneLoaded(scene);
        if (scene.name() == "mainscene") ++result.house_visits;
    });
    engine.load("splash");
    eh::FrameDriver driver(engine, dt);
    while (engine.time() < minutes * 60.0) {
        player.act();
        checks.before();
        driver.frame();
        result.held = checks.after();
        if (result.held && !errors.str().empty())
            result.held = eh::Outcome::failed("the game reported: " + errors.str());
        if (!result.held) {
            result.failed_at = engine.time();
            break;
        }
    }
    result.scene = engine.scene().name();
    result.catches = checks.catches();
    result.escapes = checks.escapes();
    return result;
}

int soakRuns(std::uint64_t first, long runs, double minutes, double dt, std::ostream& out) {
    int status = 0;
    for (std::uint64_t seed = first; seed < first + static_cast<std::uint64_t>(runs); ++seed) {
        // Printed first, so that a crash or a sanitizer's report still names the seed.
        out << "soak seed " << seed << ": " << minutes << " game minutes ... " << std::flush;
        SoakResult r = soakRun(seed, minutes, dt);
        if (r.held) {
            out << "ok: " << r.house_visits << " days in the house, " << r.catches << " catches, "
                << r.escapes << " escapes" << std::endl;
            continue;
        }
        status = 1;
        out << "FAILED at t=" << r.failed_at << " in " << r.scene << ": " << r.held.why()
            << "\n  repeat with: "
            << "escape-house --headless --soak --seed " << seed << " --minutes " << minutes << std::endl;
    }
    return status;
}
