// The play-through bot's body: it steps frames with its hands on the twin stick and the on-screen buttons,
// walks walk-mesh paths, opens the doors in its way, logs what it does, and in the house keeps an eye on the
// doctor and hides from him. It only looks at what a player could see.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/frame_driver.h"
#include "tools/bot/doctor_watch.h"
#include "tools/bot/doorways.h"
#include "tools/scenario/player_hands.h"

namespace eh {
class Engine;
class SceneObject;
}  // namespace eh

// Something the bot could not do; the run ends with it.
struct BotFailure {
    std::string message;
};
// The doctor caught the bot: the day card has come.
struct DayOver {};

// Every frame it steps, a wait's included, is one with the hands' input. In the house it watches the doctor
// and hides when he comes near, unless `hideFromDoctor` is off; a catch ends the day with DayOver once the
// day card shows.
class Bot : public eh::FrameDriver {
  public:
    Bot(eh::Engine& engine, double dt, std::ostream& log);

    PlayerHands& hands() { return hands_; }
    void say(const std::string& what);
    [[noreturn]] void fail(const std::string& what);

    // Frames until `done` holds; a failure named `what` after `limit` seconds.
    void waitUntil(const std::function<bool()>& done, double limit, const std::string& what);
    // Waits for the button to show `caption`, then touches it and steps the frame that delivers it.
    void press(const std::string& button, const std::string& caption, double limit = 5.0);

    // Walks to a point of the walk mesh near `target`, opening the shut doors in the way; stops early once
    // `enough` holds.
    void walkTo(eh::Vec3 target, double limit = 90.0, const std::function<bool()>& enough = nullptr);
    // Walks onto the walk mesh inside the trigger volume of that name, where `allowed` (if given) says.
    // Stops early once the action button reads `offer`.
    void walkInto(const std::string& volume, const std::function<bool(eh::Vec3)>& allowed = nullptr,
                  const std::string& offer = "");
    // Walks until it stands within `reach` of the object (on the floor plane).
    void walkNear(const std::string& object, float reach = 0.8f);

    // What the player sees.
    eh::SceneObject& object(const std::string& name);
    eh::Vec3 feet();
    std::string text(const std::string& label);

    bool hideFromDoctor = true;
    // The bot opened medicine cabinet 1 today, so it can hide inside.
    bool cabinetOpen = false;

    // A new day in the house: the doorways and the hiding places, and nothing opened yet.
    void enterHouse();

  protected:
    void step() override;

  private:
    enum class Leg { arrived, replan, enough };
    struct Deadline {
        double start, limit, hidden_before;
        bool passed(const Bot& bot) const;
    };
    void walkUntil(eh::Vec3 target, const Deadline& until, const std::function<bool()>& enough);
    // One walk-mesh path to `to`, without looking for doorways.
    Leg follow(eh::Vec3 to, const Deadline& until, const std::function<bool()>& enough);
    void unstick();
    // The middle of the shut doorway beside `at`, if there is one.
    std::optional<eh::Vec3> shutDoorwayNear(eh::Vec3 at);
    // Doorways found shut with nothing offered to open them from where the bot stood: it goes round them
    // today.
    std::vector<eh::Vec3> round_;
    void hide();
    void keepAway();
    void leaveHidingPlace(const HidingSpot& spot);

    std::ostream& log_;
    PlayerHands hands_;
    DoctorWatch watch_;
    std::vector<Doorway> doorways_;
    eh::Vec2 move_{0.0f};
    float turn_ = 0.0f;
    float side_ = 1.0f;
    bool hiding_ = false;
    int hidings_ = 0;
    double hidden_for_ = 0.0;
};
