#include "enemy/liikumine.h"

#include "interaction/codes.h"
#include "interaction/puutetundlikkus.h"

namespace {

// The doctor counts as arrived closer than this to a way point or an item.
constexpr float kArrived = 0.5f;
// A chased player farther away than this is given up.
constexpr float kChaseRange = 10.0f;

}  // namespace

void liikumine::onStart() {
    kasqueak = randomRange(1, 30);
    squeakTimer_ = start(squeaki());
    kuhuliigub = drawTarget();
    myagent.bind(object().get<eh::NavAgent>(), "liikumine.myagent");
}

// Each block reads the target the block before it left, so one frame can hand a target on; the
// destination set last in the frame is the one the agent follows.
void liikumine::onFrame() {
    squeaks();
    walkToItem(kToDoor5Key, voti1);
    walkToItem(kToEscapeKey, voti);
    walkToItem(kToAxe, axe);
    chase();
    walkToCellar();
    walkToWayPoint(kToEscapeDoor, pogenemisuks, false);
    walkToWayPoint(kToHisCabinet, arstikabinet, true);
    walkToWayPoint(kToOuterDoor, Valisuks, true);
}

void liikumine::squeaks() {
    if (kasqueak == kSqueakDraw) squeaked(*squeak);
    if (kasqueak == kSqueak1Draw) squeaked(*squeak1);
    if (kasqueak == kSqueak2Draw) squeaked(*squeak2);
}

void liikumine::squeaked(eh::AudioSource& sound) {
    sound.play();
    kasqueak = kJustSqueaked;
    stop(squeakTimer_);
    start(jahs());
}

eh::Sequence liikumine::squeaki() {
    co_await eh::wait(2.0f);
    kasqueak = randomRange(1, 30);
    // A squeak draw leaves the timer ended: the per-frame step plays it and starts the pause.
    if (kasqueak == kSqueak1Draw || kasqueak == kSqueak2Draw || kasqueak == kSqueakDraw) co_return;
    squeakTimer_ = start(squeaki());
}

eh::Sequence liikumine::jahs() {
    co_await eh::wait(8.0f);
    squeakTimer_ = start(squeaki());
}

bool liikumine::arrivedAt(const eh::SceneObject& point) const {
    return glm::distance(object().position(), point.position()) < kArrived;
}

void liikumine::walkToItem(int target, const eh::Ref<eh::SceneObject>& item) {
    if (kuhuliigub != target) return;
    if (arrivedAt(*item)) kuhuliigub = drawTarget();
    // The item's position now: one picked up again leads him on to wherever it is carried.
    myagent->setDestination(item->position());
}

void liikumine::chase() {
    if (kuhuliigub != kChasesPlayer) return;
    if (puutetundlikkus::peidab && puutetundlikkus::justpeitis == kNoHidingPlace) kuhuliigub = kToCellar;
    if (glm::distance(pohimangija->position(), object().position()) > kChaseRange) kuhuliigub = kToCellar;
    myagent->setDestination(pohimangija->position());
}

void liikumine::walkToCellar() {
    if (kuhuliigub != kToCellar) return;
    if (arrivedAt(*kelder)) {
        if (puutetundlikkus::peidab && puutetundlikkus::mislauall == kTable4)
            kuhuliigub = kToHisCabinet;
        else if (puutetundlikkus::voti1ukslahti)
            kuhuliigub = drawTarget();
        // Before door 5 is unlocked he stays in the cellar until something calls him away.
    }
    myagent->setDestination(kelder->position());
}

void liikumine::walkToWayPoint(int target, const eh::Ref<eh::SceneObject>& point, bool onlyOnceUnlocked) {
    if (kuhuliigub != target) return;
    if (arrivedAt(*point)) kuhuliigub = drawTarget();
    if (!onlyOnceUnlocked || puutetundlikkus::voti1ukslahti)
        myagent->setDestination(point->position());
    else
        kuhuliigub = kToCellar;
}
