// Carrying: the take/drop button takes the item whose "Take" is up or drops the one in hand. A held item
// rides at its anchor under the camera; a dropped one falls from where it was, and for 2 s the doctor can
// hear it land.
#include <algorithm>
#include <string>

#include "interaction/codes.h"
#include "interaction/puutetundlikkus.h"
#include "platform/core/ref.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

namespace {

// Key voti1 is given to the controller as a bare object: its body and collider are found on it at each use.
template <class T>
T& own(const eh::SceneObject& item, const char* kind) {
    T* component = item.get<T>();
    if (!component) throw eh::MissingReference(std::string(kind) + " on " + item.path());
    return *component;
}

// How far the item's shape reaches from its origin.
float reachOf(const eh::Collider& collider, eh::Vec3 scale) {
    eh::Vec3 center = collider.center.size() == 3
                          ? eh::Vec3{collider.center[0], collider.center[1], collider.center[2]} * scale
                          : eh::Vec3{0.0f};
    float reach = 0.0f;
    if (auto* box = dynamic_cast<const eh::BoxCollider*>(&collider); box && box->size.size() == 3)
        reach = glm::length(eh::Vec3{box->size[0], box->size[1], box->size[2]} * scale) / 2;
    if (auto* mesh = dynamic_cast<const eh::MeshCollider*>(&collider))
        for (std::size_t i = 0; i + 2 < mesh->points.size(); i += 3)
            reach = std::max(
                reach,
                glm::length(eh::Vec3{mesh->points[i], mesh->points[i + 1], mesh->points[i + 2]} * scale));
    return glm::length(center) + reach;
}

}  // namespace

void puutetundlikkus::asjad() {
    if (misasikatte == kItemDoor5Key)
        takeOrDrop(*voti1, votikatte, own<eh::Rigidbody>(*voti1, "Rigidbody"),
                   own<eh::BoxCollider>(*voti1, "BoxCollider"), voti1kaes, kDroppedDoor5Key);
    if (misasikatte == kItemEscapeKey)
        takeOrDrop(*voti, votikatte, *votibody, *voticollider, votikaes, kDroppedEscapeKey);
    if (misasikatte == kItemAxe) takeOrDrop(*axe, axekatte, *axebody, *axecollider, axekaes, kDroppedAxe);
}

void puutetundlikkus::takeOrDrop(eh::SceneObject& item, const eh::Ref<eh::SceneObject>& anchor,
                                 eh::Rigidbody& body, eh::Collider& collider, bool& kaes, float dropCode) {
    if (kaes)
        drop(item, body, collider, kaes, dropCode);
    else
        take(item, *anchor, body, collider, kaes);
}

// The caption stays "Take" until the per-frame step offers the drop.
void puutetundlikkus::take(eh::SceneObject& item, const eh::SceneObject& anchor, eh::Rigidbody& body,
                           eh::Collider& collider, bool& kaes) {
    mingiasikaes = true;
    item.setParent(&*pohikaamera);
    body.setKinematic(true);
    item.setPosition(anchor.position());
    collider.setTrigger(true);
    item.setRotation(anchor.rotation());
    kaes = true;
}

// No push: the item falls under gravity from where it was held.
void puutetundlikkus::drop(eh::SceneObject& item, eh::Rigidbody& body, eh::Collider& collider, bool& kaes,
                           float dropCode) {
    viskasinasjamaha = dropCode;
    start(asikukkus());
    mingiasikaes = false;
    item.setParent(nullptr);
    letGoThisSideOfWalls(item, collider);
    body.setKinematic(false);
    collider.setTrigger(false);
    kaes = false;
    asjadkatte->object().setActive(false);
}

// Whichever drop's sequence ends first clears the code, also that of a later drop.
eh::Sequence puutetundlikkus::asikukkus() {
    co_await eh::wait(2.0f);
    viskasinasjamaha = kDroppedNothing;
}

// A held item rides ahead of the view, farther out than the player's body keeps him from a wall, and passes
// through walls with it: let go there, it would fall out of the house. Past anything solid between the camera
// and the item, it is let go on the camera's side, as far back as its size needs but never behind the camera.
void puutetundlikkus::letGoThisSideOfWalls(eh::SceneObject& item, const eh::Collider& collider) {
    eh::Vec3 eye = pohikaamera->position();
    auto wall = engine().physics().raycast(eye, item.position());
    if (!wall) return;
    float back = std::min(reachOf(collider, item.scale()), glm::distance(eye, wall->point));
    item.setPosition(wall->point + glm::normalize(eye - wall->point) * back);
}
