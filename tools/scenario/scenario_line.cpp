#include "tools/scenario/scenario_line.h"

#include <cmath>
#include <sstream>
#include <typeindex>

#include "game/game.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/frame_driver.h"
#include "tools/scenario/scenario_commands.h"
#include "tools/scenario/scenario_values.h"

eh::Engine& ScenarioLine::engine() const {
    return driver_.engine();
}

void ScenarioLine::fail(const std::string& message) const {
    throw ScenarioFailure{message};
}

void ScenarioLine::usage() const {
    fail(std::string("usage: ") + command_.usage);
}

eh::SceneObject* ScenarioLine::find(const std::string& name) const {
    eh::Scene& scene = engine().scene();
    return name.find('/') != std::string::npos ? scene.find(name) : scene.findByName(name);
}

eh::SceneObject& ScenarioLine::object(const std::string& name) const {
    eh::SceneObject* o = find(name);
    if (!o) fail("no object \"" + name + "\" in scene " + engine().scene().name());
    return *o;
}

float ScenarioLine::coordinate(const std::string& word) const {
    auto d = scenarioNumber(word);
    if (!d) fail("not a number: " + word);
    // As far as a scene file's numbers may go: beyond a float's range a coordinate would turn infinite.
    if (!(std::abs(*d) <= eh::kMaxSceneNumber))
        fail("expected a number " + eh::sceneNumberRange() + ", not " + word);
    return static_cast<float>(*d);
}

eh::Vec3 ScenarioLine::point(std::size_t first) const {
    return {coordinate((*this)[first]), coordinate((*this)[first + 1]), coordinate((*this)[first + 2])};
}

long ScenarioLine::wholeNumber(const std::string& word, const std::string& what) const {
    auto d = scenarioNumber(word);
    if (!d || *d < 0 || *d != std::floor(*d)) fail(what + " must be a whole number, not " + word);
    // Beyond this it would not fit the counter.
    if (*d > 1e15) fail(what + " is too large: " + word);
    return static_cast<long>(*d);
}

long ScenarioLine::frameCount(const std::string& word) const {
    auto d = scenarioNumber(word);
    // Tested first so that a huge count is reported as too long a run. At a dt of 0.02 s the limit
    // is about 4.3 million frames. Text that is no number, or a negative one, falls through to
    // wholeNumber, which refuses it.
    if (d && *d * driver_.dt() > kGameDay)
        fail("frames " + word + " would step more than a game day (" + numberText(kGameDay) + " s)");
    return wholeNumber(word, "frames");
}

double ScenarioLine::seconds(const std::string& word) const {
    auto s = scenarioNumber(word);
    if (!s || *s < 0) fail((*this)[0] + " needs a number of seconds, not " + word);
    if (*s > kGameDay)
        fail((*this)[0] + " " + word + " would step more than a game day (" + numberText(kGameDay) + " s)");
    return *s;
}

eh::Component* componentOf(const eh::SceneObject& o, const eh::ComponentType& type) {
    for (auto& c : o.components()) {
        const eh::Component& component = *c;
        // Compares the dynamic type exactly, so a component of a derived class does not match its
        // base's entry.
        if (std::type_index(typeid(component)) == type.type) return c.get();
    }
    return nullptr;
}

// Empty parts between dots are kept, but a trailing dot adds none: "a..b" gives three parts, "a."
// one and an empty name none.
std::vector<std::string> dottedParts(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(name);
    while (std::getline(in, part, '.')) parts.push_back(part);
    return parts;
}
