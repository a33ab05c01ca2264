#include "tools/bot/bot.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/text_label.h"
#include "tools/bot/doorways.h"
#include "tools/scenario/path_follower.h"
#include "tools/scenario/standing_spot.h"
#include "tools/scenario/walkable_spot.h"

namespace {

// Seconds without headway on a walk before the bot looks for what is in the way.
constexpr double kStuck = 1.2;
// Seconds the doctor must have been calm before the bot comes out of hiding.
constexpr double kCalm = 3.0;
// And as far away as this, walking.
constexpr float kClear = 10.0f;
constexpr const char* kSeen = "I think he can see me!";

}  // namespace

Bot::Bot(eh::Engine& engine, double dt, std::ostream& log)
    : FrameDriver(engine, dt), log_(log), hands_(engine), watch_(engine) {}

void Bot::say(const std::string& what) {
    char t[32];
    std::snprintf(t, sizeof t, "t=%.1f ", engine().time());
    log_ << t << what << std::endl;
}

// Does not return, so callers go on without a further check after a failed test.
void Bot::fail(const std::string& what) {
    throw BotFailure{what};
}

eh::SceneObject& Bot::object(const std::string& name) {
    eh::SceneObject* o = engine().scene().findByName(name);
    if (!o) fail("no \"" + name + "\" to be seen in " + engine().scene().name());
    return *o;
}

// The player's position is the middle of the capsule: with a height of 1.8, the feet are 0.9 below
// it.
eh::Vec3 Bot::feet() {
    eh::SceneObject& player = object("pohimangija");
    return player.position() - eh::Vec3{0.0f, capsuleOf(player).height / 2, 0.0f};
}

// A label that is not showing reads as empty, so its leftover text is not taken for a message on
// the screen.
std::string Bot::text(const std::string& label) {
    auto* l = object(label).get<eh::TextLabel>();
    return l && object(label).activeInHierarchy() ? l->text() : std::string();
}

// The scene is noted before the step, because the step itself may change it: from the house to the
// day card means caught. The turn counts for one frame and is cleared, while the push stays until
// someone changes it. Hiding steps frames of its own, and the hiding flag keeps those from
// starting another hiding.
void Bot::step() {
    bool in_house = engine().scene().name() == "mainscene";
    hands_.stick(move_, turn_);
    turn_ = 0.0f;
    FrameDriver::step();
    if (in_house && engine().scene().name() == "surnud") throw DayOver{};
    if (!in_house || engine().scene().name() != "mainscene") return;
    eh::SceneObject* player = engine().scene().findByName("pohimangija");
    if (!player || !player->activeInHierarchy()) return;
    watch_.look(feet());
    if (hideFromDoctor && !hiding_ && watch_.danger()) hide();
}

// Limits are in game time. The condition is tested before the clock, so one that already holds
// costs no frame and cannot fail.
void Bot::waitUntil(const std::function<bool()>& done, double limit, const std::string& what) {
    double until = engine().time() + limit;
    while (!done()) {
        if (engine().time() > until) fail(what + ": not within " + std::to_string(int(limit)) + " s");
        frame();
    }
}

void Bot::press(const std::string& button, const std::string& caption, double limit) {
    waitUntil([&] { return hands_.caption(button) == caption; }, limit,
              "\"" + caption + "\" on " + button + " (it reads \"" + hands_.caption(button) + "\")");
    hands_.press(button);
    frame();
}

void Bot::enterHouse() {
    cabinetOpen = false;
    hideFromDoctor = true;
    round_.clear();
    watch_.enterHouse();
    // Must run while the leaves are still shut, since the doorways are taken from where the leaves
    // stand.
    doorways_ = doorwaysOf(engine().scene(), engine().navigation());
}

void Bot::walkTo(eh::Vec3 target, double limit, const std::function<bool()>& enough) {
    walkUntil(target, {engine().time(), limit, hidden_for_}, enough);
}

// A walk begun at 100 s with a limit of 90 s, interrupted by 30 s of hiding, runs out after 220 s
// instead of 190 s. Hiding time is added when the hiding ends, so walks made during it still count
// their own time.
bool Bot::Deadline::passed(const Bot& bot) const {
    // Time spent hiding does not count.
    return bot.engine().time() - start - (bot.hidden_for_ - hidden_before) > limit;
}

void Bot::walkUntil(eh::Vec3 target, const Deadline& until, const std::function<bool()>& enough) {
    auto on_mesh = engine().navigation().nearestPoint(target, 1.5f);
    if (!on_mesh) fail("no floor to walk on near " + pointText(target));
    for (;;) {
        std::optional<PathFollower> planned;
        if (eh::Outcome found = PathFollower::plan(engine().navigation(), feet(), *on_mesh, planned, round_);
            !found)
            fail(found.why());
        // Through a doorway straight across, from in front of it, clear of its leaf.
        if (auto crossing = firstCrossing(doorways_, planned->path())) {
            walkUntil(crossing->before, until, enough);
            if (enough && enough()) return;
            Leg leg = follow(crossing->middle, until, enough);
            if (leg == Leg::arrived) leg = follow(crossing->after, until, enough);
            if (leg == Leg::enough) return;
            continue;
        }
        if (Leg leg = follow(*on_mesh, until, enough); leg != Leg::replan) return;
    }
}

Bot::Leg Bot::follow(eh::Vec3 to, const Deadline& until, const std::function<bool()>& enough) {
    std::optional<PathFollower> planned;
    if (eh::Outcome found = PathFollower::plan(engine().navigation(), feet(), to, planned, round_); !found)
        fail(found.why());
    PathFollower& path = *planned;
    int hid = hidings_;
    float best = 1e9f;
    double best_at = engine().time();
    while (auto input = path.steer(feet(), eh::yawOf(object("pohimangija").rotation()))) {
        if (enough && enough()) {
            move_ = eh::Vec2{0.0f};
            return Leg::enough;
        }
        if (until.passed(*this))
            fail("the walk to " + pointText(to) + " takes too long; at " + pointText(feet()));
        if (float left = path.remaining(feet()); left < best - 0.2f) {
            best = left;
            best_at = engine().time();
        }
        if (engine().time() - best_at > kStuck) {
            unstick();
            return Leg::replan;
        }
        move_ = {0.0f, input->push};
        turn_ = input->turn;
        frame();
        // Hidden on the way: the path starts somewhere else now.
        if (hidings_ != hid) return Leg::replan;
    }
    move_ = eh::Vec2{0.0f};
    return Leg::arrived;
}

void Bot::unstick() {
    move_ = eh::Vec2{0.0f};
    // A shut door offers "Open"; one that offers "Close" is open already, and shutting it helps nothing.
    if (std::string caption = hands_.caption("koikasjad"); caption == "Open") {
        say("a door is in the way: presses " + caption);
        hands_.press("koikasjad");
        // Out of the leaf's swing while it turns.
        move_ = {0.0f, -1.0f};
        waitSeconds(0.6);
        move_ = eh::Vec2{0.0f};
        waitSeconds(1.8);
    } else if (auto shut = shutDoorwayNear(feet())) {
        say("a shut door offers nothing from this side: goes round it");
        // Later plans avoid this doorway until the next day's entry clears the list.
        round_.push_back(*shut);
    } else {
        // Round it: back, then to one side, the other side next time.
        say("something is in the way at " + pointText(feet()) + ": steps aside");
        side_ = -side_;
        move_ = {0.0f, -1.0f};
        waitSeconds(0.3);
        move_ = {side_, 0.3f};
        waitSeconds(0.7);
        move_ = eh::Vec2{0.0f};
    }
}

// A leaf within 0.05 of the doorway's centre counts as shut; one that has swung further off leaves
// the way open and is skipped.
std::optional<eh::Vec3> Bot::shutDoorwayNear(eh::Vec3 at) {
    for (const Doorway& d : doorways_)
        if (flatDistance(at, d.centre) < 1.0f && flatDistance(object(d.leaf).position(), d.centre) < 0.05f)
            return d.centre;
    return std::nullopt;
}

void Bot::walkInto(const std::string& volume, const std::function<bool(eh::Vec3)>& allowed,
                   const std::string& offer) {
    auto* collider = object(volume).get<eh::Collider>();
    if (!collider) fail("\"" + volume + "\" is not a place to walk into");
    auto spot = walkableIn(engine().navigation(), *collider, allowed);
    if (!spot) fail("no floor to stand on in \"" + volume + "\"");
    if (offer.empty()) return walkTo(*spot);
    // The offer counts only from inside this volume: on the way, other volumes offer the same captions.
    VolumeBox box = boxOf(*collider);
    // The offset is turned into the box's own axes, so a rotated volume is measured correctly.
    // Height is ignored, and 0.3 is allowed around the sides: a half width of 0.5 accepts up to
    // 0.8.
    auto inside = [&] {
        eh::Vec3 local = glm::inverse(box.rotation) * (feet() - box.middle);
        return std::abs(local.x) < box.half.x + 0.3f && std::abs(local.z) < box.half.z + 0.3f;
    };
    // Arriving at the spot also ends the walk, whether or not the offer has appeared.
    walkTo(*spot, 90.0, [&] { return inside() && hands_.caption("koikasjad") == offer; });
}

void Bot::walkNear(const std::string& name, float reach) {
    auto near = [&] { return flatDistance(feet(), object(name).position()) <= reach; };
    // The object may move during the walk, so each try heads for its present position, while the
    // distance is checked against it all the way.
    for (int tries = 0; tries < 5; ++tries) {
        walkTo(object(name).position(), 90.0, near);
        if (near()) return;
    }
    fail("cannot come within " + std::to_string(reach) + " of " + name);
}

// Runs inside a frame step, to the point where the bot is out again. The two small structs do
// their work on every way out, exceptions included: one clears the hiding flag, the other adds the
// time spent, which walks then leave out of their limits.
void Bot::hide() {
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{hiding_ = true};
    ++hidings_;
    double started = engine().time();
    struct Clock {
        Bot& bot;
        double started;
        ~Clock() { bot.hidden_for_ += bot.engine().time() - started; }
    } clock{*this, started};
    auto spot = watch_.bestPlace(feet(), cabinetOpen);
    if (!spot) return keepAway();
    say(watch_.where() + ": hides in " + spot->volume);
    if (spot->via) walkTo(*spot->via, 30.0);
    walkTo(spot->stand, 30.0);
    press(spot->button, "Hide", 3.0);
    waitUntil([&] { return hands_.caption(spot->button) == "Out"; }, 6.0, "hidden in " + spot->volume);
    say("hidden in " + spot->volume);
    double until = engine().time() + 180.0;
    // Both must hold before coming out: a doctor calm for 5 s but only 7 away keeps the bot
    // inside.
    while (watch_.calmFor() < kCalm || watch_.distance() < kClear) {
        // Once he has seen it, staying put is no use, so the bot comes out without waiting for
        // calm.
        if (text("motetekst") == kSeen) {
            say("he saw me hide: \"" + std::string(kSeen) + "\"");
            break;
        }
        if (engine().time() > until) fail("hidden in " + spot->volume + " for 3 minutes; " + watch_.where());
        frame();
    }
    leaveHidingPlace(*spot);
}

void Bot::keepAway() {
    auto away = watch_.keepAway(feet());
    say(watch_.where() + ": nowhere to hide in time; " +
        (away ? "keeps away at " + pointText(*away) : std::string("stands still")));
    if (away) {
        // Failing to get there is no reason to end the run, but a catch is not held back here and
        // still ends the day.
        try {
            walkTo(*away, 8.0);
        } catch (const BotFailure&) {
            say("cannot get there: stands still");
        }
    }
    // A walk that failed leaves the stick pushed, and the bot would go on walking while it waits.
    move_ = eh::Vec2{0.0f};
    // Unlike in a hiding place, distance is not asked for, and after 60 s the bot goes on even
    // without calm.
    double until = engine().time() + 60.0;
    while (watch_.calmFor() < kCalm && engine().time() < until) frame();
    say(watch_.where() + ": goes on");
}

void Bot::leaveHidingPlace(const HidingSpot& spot) {
    say(watch_.where() + ": comes out of " + spot.volume);
    press(spot.button, "Out", 3.0);
    // The press alone does not prove the bot is out; the caption has to change first.
    waitUntil([&] { return hands_.caption(spot.button) != "Out"; }, 4.0, "out of " + spot.volume);
    // The cabinet lets the player out 1.8 s after the press.
    if (spot.volume == "peitukappi") waitSeconds(2.0);
}
