#include "tools/scenario/scenario_commands.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "game/game.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_driver.h"
#include "platform/physics/collider.h"
#include "platform/physics/first_person_controller.h"
#include "platform/ui/button.h"
#include "tools/scenario/scenario_line.h"
#include "tools/scenario/scenario_values.h"
#include "tools/scenario/standing_spot.h"
#include "tools/scenario/walker.h"

namespace {

void frames(ScenarioLine& l) {
    l.driver().frames(l.frameCount(l[1]));
}

// `wait SECONDS`, or `wait SECONDS until COMPARISON`: frames until the comparison holds, at most SECONDS.
void wait(ScenarioLine& l) {
    double seconds = l.seconds(l[1]);
    if (l.size() > 2 && l[2] != "until") l.usage();
    try {
        eh::Outcome met = eh::Outcome::ok();
        if (l.size() == 2) {
            l.driver().waitSeconds(seconds);
        } else if (!l.driver().waitUntil(seconds, [&] { return bool(met = comparison(l, 3)); })) {
            l.fail("after " + l[1] + " s, " + met.why());
        }
    } catch (const std::runtime_error& e) {
        l.fail(e.what());
    }
}

void seed(ScenarioLine& l) {
    l.engine().random().reseed(static_cast<std::uint64_t>(l.wholeNumber(l[1], "seed")));
}

void load(ScenarioLine& l) {
    l.engine().load(l[1]);
}

void press(ScenarioLine& l) {
    auto* button = l.object(l[1]).get<eh::Button>();
    if (!button) l.fail("\"" + l[1] + "\" is not a button");
    l.engine().press(*button);
    // One frame is stepped so that the next line runs after a frame that followed the press.
    l.driver().frame();
}

// An object may carry solid colliders beside its trigger volume, as an item does.
eh::Collider* triggerVolumeOf(const eh::SceneObject& o) {
    for (auto& c : o.components())
        if (auto* collider = dynamic_cast<eh::Collider*>(c.get()); collider && collider->isTrigger())
            return collider;
    return nullptr;
}

void placeIn(ScenarioLine& l, eh::SceneObject& o) {
    // The table allows up to five words for the sake of the yaw; the `in` form takes none, so its
    // count is checked here.
    if (l.size() != 4) l.usage();
    eh::Collider* volume = triggerVolumeOf(l.object(l[3]));
    if (!volume) l.fail("\"" + l[3] + "\" is not a trigger volume");
    // The object itself is passed along so that its own colliders, perhaps already in the volume,
    // do not block the spot.
    auto spot = standingIn(l.engine().physics(), *volume, capsuleOf(o), &o);
    if (!spot) l.fail("no free standing spot for \"" + l[1] + "\" in \"" + l[3] + "\"");
    o.setPosition(*spot);
}

void place(ScenarioLine& l) {
    eh::SceneObject& o = l.object(l[1]);
    if (l[2] == "in") return placeIn(l, o);
    bool at = l[2] == "at";
    // The index where a yaw would stand: `place A at B 90` has it at word 4, `place A 1 2 3 90` at
    // word 5.
    std::size_t yaw_at = at ? 4 : 5;
    if (l.size() < yaw_at || l.size() > yaw_at + 1) l.usage();
    o.setPosition(at ? l.object(l[3]).position() : l.point(2));
    // A yaw replaces the whole rotation, tilt included; without one the object keeps the rotation
    // it had.
    if (l.size() > yaw_at) o.setRotation(eh::angleAxis(l.coordinate(l[yaw_at]), eh::kUp));
}

void walk(ScenarioLine& l) {
    bool at = l.size() == 4 && l[2] == "at";
    if (!at && l.size() != 5) l.usage();
    eh::FirstPersonController* walker = l.object(l[1]).get<eh::FirstPersonController>();
    if (!walker) l.fail("\"" + l[1] + "\" has no walking controller");
    eh::Vec3 target = at ? l.object(l[3]).position() : l.point(2);
    if (eh::Outcome walked = walkTo(l.driver(), *walker, target); !walked) l.fail(walked.why());
}

// Turns the first object with a walking controller to an absolute yaw and pitch. The controller's
// look takes changes, so the present angles are subtracted first.
void look(ScenarioLine& l) {
    eh::FirstPersonController* walker = nullptr;
    for (auto& o : l.engine().scene().objects())
        if ((walker = o->get<eh::FirstPersonController>())) break;
    if (!walker) l.fail("no walking player in scene " + l.engine().scene().name());
    float pitch = walker->camera ? walker->camera->localEulerAngles().x : 0.0f;
    // Brings an angle such as 350 to -10. Otherwise asking for -20 would give a change of -370
    // instead of -10.
    if (pitch > 180.0f) pitch -= 360.0f;
    // The remainder picks the shorter way round: from yaw 170 to -170 the plain difference is
    // -340, the turn made is 20.
    walker->look(std::remainder(l.coordinate(l[1]) - eh::yawOf(walker->object().rotation()), 360.0f),
                 l.coordinate(l[2]) - pitch);
    l.driver().frame();
}

eh::NumericKeyboard& openKeyboard(ScenarioLine& l) {
    if (!l.engine().keyboard().isOpen()) l.fail("the numeric keyboard is not open");
    return l.engine().keyboard();
}

void type(ScenarioLine& l) {
    eh::NumericKeyboard& keyboard = openKeyboard(l);
    // A query's value is typed as a player reads it off the screen, e.g. the note's code.
    const std::string& word = l[1];
    // `{}` is too short to name a query and is refused below as not being digits. A query of two
    // words must be quoted, as in `"{store KEY}"`, because type takes one word.
    bool read = word.size() > 2 && word.front() == '{' && word.back() == '}';
    std::string digits = read ? l.query(word.substr(1, word.size() - 2)) : word;
    // A sign, a point or a blank is refused, but an empty value passes and types nothing.
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        l.fail(read ? word + " reads \"" + digits + "\", not digits" : "type takes digits only");
    keyboard.type(digits);
}

void done(ScenarioLine& l) {
    openKeyboard(l).pressDone();
}

void keypad(ScenarioLine& l) {
    l.engine().keyboard().open(l[1]);
}

void store(ScenarioLine& l) {
    auto v = scenarioNumber(l[2]);
    // The range is tested before the cast below, since converting a double that does not fit an
    // int is undefined.
    if (!v || *v != std::floor(*v) || *v < INT32_MIN || *v > INT32_MAX)
        l.fail("store takes a 32-bit whole number");
    l.game().store().setInt(l[1], static_cast<int>(*v));
    // Flushed at once rather than left pending, the state in which `saved KEY` answers "unsaved".
    l.game().store().flush();
}

// A field's value keeps the limits that scene data is held to.
eh::Value valueFor(ScenarioLine& l, eh::FieldKind kind, const eh::FieldLimits& limits = {}) {
    eh::Value v;
    if (eh::Outcome read = eh::fromText(kind, l[2], v); !read) l.fail(l[1] + ": " + read.why());
    std::optional<std::size_t> element;
    if (eh::Outcome admitted = limits.admits(v, element); !admitted) l.fail(l[1] + ": " + admitted.why());
    return v;
}

void set(ScenarioLine& l) {
    std::vector<std::string> parts = dottedParts(l[1]);
    const eh::Registry& registry = gameRegistry();
    if (parts.size() == 2 && parts[1] == "active" && !registry.find(parts[0])) {
        if (l[2] != "true" && l[2] != "false") l.fail("set OBJECT.active needs true or false");
        l.object(parts[0]).setActive(l[2] == "true");
    } else if (parts.size() == 2) {
        const eh::ComponentType* type = registry.find(parts[0]);
        const eh::ClassVarInfo* var = type ? type->classVar(parts[1]) : nullptr;
        if (!var) l.fail("no class-level variable " + l[1]);
        var->set(valueFor(l, var->kind));
    } else if (parts.size() == 3) {
        eh::SceneObject& o = l.object(parts[0]);
        const eh::ComponentType* type = registry.find(parts[1]);
        const eh::FieldInfo* field = type ? type->field(parts[2]) : nullptr;
        if (!field) l.fail("no field " + parts[1] + "." + parts[2]);
        eh::Component* c = componentOf(o, *type);
        if (!c) l.fail("\"" + parts[0] + "\" has no " + parts[1]);
        field->set(*c, valueFor(l, field->kind, field->limits));
    } else {
        l.usage();
    }
}

void screenshot(ScenarioLine& l) {
    if (eh::Outcome taken = l.driver().screenshot(l[1]); !taken) l.fail(taken.why());
}

void input(ScenarioLine& l) {
    if (eh::Outcome taken = l.driver().input(l.words()); !taken) l.fail(taken.why());
}

// The limits count the words after the verb at their longest. `expect store KEY == 5 ~ 1` has six;
// `wait 3 until store KEY == 5 ~ 1` has eight, as the seconds and `until` come first.
const ScenarioCommand kCommands[] = {
    {"frames", "frames N", 1, 1, frames},
    {"wait", "wait SECONDS  or  wait SECONDS until QUERY == VALUE [~ TOLERANCE]  (or !=, <, >)", 1, 8, wait},
    {"seed", "seed N", 1, 1, seed},
    {"load", "load SCENE", 1, 1, load},
    {"press", "press OBJECT", 1, 1, press},
    {"place", "place OBJECT x y z [yaw]  or  place OBJECT at OTHER [yaw]  or  place OBJECT in VOLUME", 3, 5,
     place},
    {"walk", "walk OBJECT x y z  or  walk OBJECT at OTHER", 3, 4, walk},
    {"look", "look YAW PITCH", 2, 2, look},
    {"type", "type DIGITS  or  type {QUERY}", 1, 1, type},
    {"done", "done", 0, 0, done},
    {"keypad", "keypad TEXT", 1, 1, keypad},
    {"store", "store KEY VALUE", 2, 2, store},
    {"set", "set CLASS.FIELD VALUE  or  set OBJECT.active true|false  or  set OBJECT.CLASS.FIELD VALUE", 2, 2,
     set},
    {"screenshot", "screenshot FILE", 1, 1, screenshot},
    {"key", "key NAME down|up", 2, 2, input},
    {"pad", "pad BUTTON down|up", 2, 2, input},
    {"touch", "touch down|move|up FINGER X Y", 4, 4, input},
    {"click", "click X Y", 2, 2, input},
    {"mouse", "mouse X Y", 2, 2, input},
    {"print", "print QUERY", 1, 2, printCommand},
    {"expect", "expect QUERY == VALUE [~ TOLERANCE]  (or !=, <, >; VALUE may be {QUERY})", 3, 6,
     expectCommand},
};

}  // namespace

std::span<const ScenarioCommand> scenarioCommands() {
    return kCommands;
}

// The pointer is into the static table, so it stays valid for the whole run.
const ScenarioCommand* scenarioCommand(const std::string& verb) {
    for (const ScenarioCommand& c : kCommands)
        if (verb == c.verb) return &c;
    return nullptr;
}

std::string scenarioUsage() {
    std::string lines;
    for (const ScenarioCommand& c : kCommands) lines += std::string("  ") + c.usage + "\n";
    return lines;
}
