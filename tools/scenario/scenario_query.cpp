// What a scenario can ask of the game: see the query table in docs/scenarios.md.
#include <algorithm>
#include <cmath>
#include <optional>

#include "game/game.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_driver.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "tools/scenario/scenario_line.h"
#include "tools/scenario/scenario_values.h"

namespace {

// The queries about the game as a whole, if `q` is one.
std::optional<std::string> gameQuery(const ScenarioLine& l, const std::string& q) {
    Game& game = l.game();
    eh::Engine& engine = game.engine();
    if (q == "scene") return engine.scene().name();
    if (q == "time") return numberText(engine.time());
    if (q == "frames") return std::to_string(engine.frameCount());
    if (q == "drawn") return std::to_string(l.driver().framesDrawn());
    if (q == "keypad") return engine.keyboard().isOpen() ? engine.keyboard().text() : "closed";
    if (q == "played") {
        std::string names;
        // Joined with single blanks, so a script must quote an expected value of several names. An
        // empty list gives an empty text.
        for (auto& n : engine.audio().takePlayed()) names += (names.empty() ? "" : " ") + n;
        return names;
    }
    // Six characters cover the verb and its blank. A key that was never stored reads as 0, just
    // like a stored zero.
    if (q.starts_with("store ")) return std::to_string(game.store().getInt(q.substr(6), 0));
    if (q.starts_with("saved ")) {
        std::string key = q.substr(6);
        // A pending value is reported as such instead of as its number, so comparing with the
        // number fails until it is written.
        if (game.store().pending(key)) return "unsaved";
        return std::to_string(game.store().getInt(key, 0));
    }
    // None is not an error here: it tells query() to read the text as a dotted name.
    return std::nullopt;
}

// Fails the line when the component is absent, so callers can use the result at once; `what` is
// only for the message.
template <class T>
T& componentNamed(const ScenarioLine& l, const eh::SceneObject& o, const std::string& name,
                  const char* what) {
    auto* c = o.get<T>();
    if (!c) l.fail("\"" + name + "\" has no " + what);
    return *c;
}

// OBJECT.what, if `what` is one of the object's own queries; `name` is the object as the line names it.
std::optional<std::string> objectQuery(const ScenarioLine& l, const eh::SceneObject& o,
                                       const std::string& name, const std::string& what) {
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    if (what == "active") return flag(o.activeInHierarchy());
    if (what == "position") return vecText(o.position());
    if (what == "yaw") return numberText(eh::yawOf(o.rotation()));
    if (what == "pitch") return numberText(glm::degrees(std::asin(std::clamp(-o.forward().y, -1.0f, 1.0f))));
    if (what == "parent") return o.parent() ? o.parent()->name() : "none";
    if (what == "playing") return flag(componentNamed<eh::AudioSource>(l, o, name, "sound").isPlaying());
    if (what == "text") return componentNamed<eh::TextLabel>(l, o, name, "text label").text();
    if (what == "caption") {
        if (!o.get<eh::Button>()) l.fail("\"" + name + "\" is not a button");
        auto* label = o.getInChildren<eh::TextLabel>(true);
        if (!label) l.fail("button \"" + name + "\" has no caption label");
        return label->text();
    }
    return std::nullopt;
}

// Null covers both an unknown class and a class without that variable.
const eh::ClassVarInfo* classVariable(const std::string& klass, const std::string& name) {
    const eh::ComponentType* type = gameRegistry().find(klass);
    return type ? type->classVar(name) : nullptr;
}

}  // namespace

// Tries the sources in a fixed order: the driver, the game as a whole, then dotted names, where an
// object in the scene comes before a class. An earlier source hides a later one, so a new query
// name in the driver or in gameQuery takes over any equal name further down.
std::string ScenarioLine::query(const std::string& q) const {
    if (auto value = driver().query(q)) return *value;
    if (auto value = gameQuery(*this, q)) return *value;
    std::vector<std::string> parts = dottedParts(q);
    if (parts.size() < 2 || parts.size() > 3) fail("unknown query \"" + q + "\"");
    eh::SceneObject* o = find(parts[0]);
    if (!o) {
        // Without an object only CLASS.FIELD can still be meant; three parts always need an
        // object.
        const eh::ClassVarInfo* var = parts.size() == 2 ? classVariable(parts[0], parts[1]) : nullptr;
        if (!var) fail("no object or class-level variable \"" + q + "\" in scene " + engine().scene().name());
        return eh::toText(var->get());
    }
    const std::string& what = parts[1];
    if (parts.size() == 2) {
        if (auto value = objectQuery(*this, *o, parts[0], what)) return *value;
        // An object may share its name with a class: fall back to the class-level variable.
        if (const eh::ClassVarInfo* var = classVariable(parts[0], what)) return eh::toText(var->get());
        fail("unknown query \"" + q + "\"");
    }
    // The length is checked because find() would also accept "xy" or an empty part. The letter
    // then gives the index: 'y' - 'x' is 1.
    if (what == "position" && parts[2].size() == 1 && std::string("xyz").find(parts[2]) != std::string::npos)
        return numberText(o->position()[parts[2][0] - 'x']);
    const eh::ComponentType* type = gameRegistry().find(what);
    const eh::FieldInfo* field = type ? type->field(parts[2]) : nullptr;
    // Also catches an unknown class, so `type` is not null below.
    if (!field) fail("no field " + what + "." + parts[2]);
    if (eh::Component* c = componentOf(*o, *type)) return eh::toText(field->get(*c));
    // fail never returns, so no value is needed after it.
    fail("\"" + parts[0] + "\" has no " + what);
}
