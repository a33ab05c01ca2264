#include "tools/soak/soak_checks.h"

#include <cmath>
#include <optional>

#include "enemy/ajataga1.h"
#include "interaction/puutetundlikkus.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/store/store.h"
#include "tools/scenario/path_follower.h"

namespace {

constexpr const char* kEscapes = "mitmespogenemine";
// What moves and could fall: the items, the sticks, the player and the doctor.
constexpr const char* kMovers[] = {"axe",      "voti",      "voti1",       "kirka", "salakood",
                                   "pulkbody", "pulk1body", "pohimangija", "doktor"};
// How far below a floor's top a thing may sink while physics settles it.
constexpr float kSink = 0.25f;
// The frames between two looks at every object of the scene; the movers are looked at in every frame.
constexpr std::uint64_t kEveryObjectEvery = 30;

// In the player's hand the item goes where the view goes, through a wall the player faces too.
bool heldBy(const eh::SceneObject& item, const eh::SceneObject* player) {
    for (const eh::SceneObject* o = item.parent(); o; o = o->parent())
        if (o == player) return true;
    return false;
}

bool finite(eh::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

SoakChecks::SoakChecks(eh::Engine& engine, eh::Store& store)
    : engine_(engine), store_(store), expected_count_(store.getInt(kEscapes, 0)) {}

void SoakChecks::sceneLoaded(const eh::Scene& scene) {
    floors_.clear();
    for (auto& o : scene.objects()) {
        auto* box = o->get<eh::BoxCollider>();
        if (o->name() != "ground" || !box || box->isTrigger() || box->size.size() != 3) continue;
        eh::Vec3 half = glm::abs(eh::Vec3{box->size[0], box->size[1], box->size[2]} * o->scale()) * 0.5f;
        eh::Vec3 middle = o->position();
        if (box->center.size() == 3)
            middle += o->rotation() * (o->scale() * eh::Vec3{box->center[0], box->center[1], box->center[2]});
        floors_.push_back({middle - half, middle + half});
    }
    movers_.clear();
    for (const char* name : kMovers)
        if (eh::SceneObject* o = scene.findByName(name)) movers_.push_back(o);
    eh::SceneObject* catch_volume = scene.findByName("ajataga1");
    catcher_ = catch_volume ? catch_volume->get<ajataga1>() : nullptr;
    caught_before_ = false;
}

bool SoakChecks::caught() const {
    return catcher_ && catcher_->surebkohe;
}

void SoakChecks::before() {
    hiding_before_ = puutetundlikkus::peidab;
    caught_before_ = caught();
    escaped_before_ = puutetundlikkus::pogenenud;
}

eh::Outcome SoakChecks::after() {
    if (eh::Outcome held = positionsAreNumbers(engine_.frameCount() % kEveryObjectEvery == 0); !held)
        return held;
    if (eh::Outcome held = nothingBelowTheFloors(); !held) return held;

    bool now_caught = caught();
    if (now_caught && !caught_before_) {
        ++catches_;
        // A press in this frame may have let the player out just before the catch; hiding on both sides of
        // the frame means hidden when the catch volume reported him.
        if (hiding_before_ && puutetundlikkus::peidab)
            return eh::Outcome::failed("the player was caught while hiding");
    }
    caught_before_ = now_caught;

    if (puutetundlikkus::pogenenud && !escaped_before_) {
        ++escapes_;
        ++expected_count_;
    }
    if (int count = store_.getInt(kEscapes, 0); count != expected_count_)
        return eh::Outcome::failed("the stored escape count is " + std::to_string(count) + " after " +
                                   std::to_string(escapes_) + " escapes; it should be " +
                                   std::to_string(expected_count_));
    return eh::Outcome::ok();
}

eh::Outcome SoakChecks::positionsAreNumbers(bool every_object) const {
    const eh::Scene& scene = engine_.scene();
    if (every_object) {
        for (auto& o : scene.objects())
            if (!finite(o->position()))
                return eh::Outcome::failed(o->path() + " is at " + pointText(o->position()));
        return eh::Outcome::ok();
    }
    for (eh::SceneObject* o : movers_)
        if (!finite(o->position()))
            return eh::Outcome::failed(o->path() + " is at " + pointText(o->position()));
    return eh::Outcome::ok();
}

eh::Outcome SoakChecks::nothingBelowTheFloors() const {
    if (floors_.empty()) return eh::Outcome::ok();
    const eh::SceneObject* player = engine_.scene().findByName("pohimangija");
    for (eh::SceneObject* o : movers_) {
        if (!o->activeInHierarchy() || (o != player && heldBy(*o, player))) continue;
        eh::Vec3 p = o->position();
        // The lowest floor under it: a thing in the cellar lies below the ground floor, but never below the
        // cellar's.
        std::optional<float> lowest;
        for (const Floor& f : floors_)
            if (p.x >= f.low.x && p.x <= f.high.x && p.z >= f.low.z && p.z <= f.high.z)
                lowest = lowest ? std::min(*lowest, f.high.y) : f.high.y;
        if (!lowest) return eh::Outcome::failed(o->path() + " is off every floor, at " + pointText(p));
        if (p.y < *lowest - kSink)
            return eh::Outcome::failed(o->path() + " is below the floor, at " + pointText(p) +
                                       "; the floor's top is at y " + std::to_string(*lowest));
    }
    return eh::Outcome::ok();
}
