// Carrying: the take/drop button takes the item whose "Take" is up or drops the one in hand. A held item
// rides at its anchor under the camera; a dropped one falls from where it was, and for 2 s the doctor can
// hear it land.
#include <string>

#include "interaction/puutetundlikkus.h"
#include "platform/core/ref.h"

namespace {

// Key voti1 is given to the controller as a bare object: its body and collider are found on it at each use.
template <class T>
T& own(const eh::SceneObject& item, const char* kind) {
    T* component = item.get<T>();
    if (!component) throw eh::MissingReference(std::string(kind) + " on " + item.path());
    return *component;
}

}  // namespace

void puutetundlikkus::asjad() {
    if (misasikatte == 5.0f)
        takeOrDrop(*voti1, votikatte, own<eh::Rigidbody>(*voti1, "Rigidbody"),
                   own<eh::BoxCollider>(*voti1, "BoxCollider"), voti1kaes, 2.0f);
    if (misasikatte == 1.0f) takeOrDrop(*voti, votikatte, *votibody, *voticollider, votikaes, 1.0f);
    if (misasikatte == 2.0f) takeOrDrop(*axe, axekatte, *axebody, *axecollider, axekaes, 3.0f);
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
    body.setKinematic(false);
    collider.setTrigger(false);
    kaes = false;
    asjadkatte->object().setActive(false);
}

// Whichever drop's sequence ends first clears the code, also that of a later drop.
eh::Sequence puutetundlikkus::asikukkus() {
    co_await eh::wait(2.0f);
    viskasinasjamaha = 0.0f;
}
