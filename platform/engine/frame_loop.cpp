// One frame of the game, in the order every script relies on.
#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/physics/first_person_controller.h"
#include "platform/store/store.h"

namespace eh {

void Engine::frame(double dt) {
    // 1. Frame time and input. A long hitch is played as one short frame.
    dt_ = std::clamp(dt, 0.0, kMaxFrameTime);
    if (frame_count_ > 0) time_ += dt_;
    scheduler_.setNow(time_);
    deliverPresses();
    for (FirstPersonController* c : controllers_)
        if (c->object().activeInHierarchy()) c->apply();

    // 2. Physics in fixed sub-steps, then its trigger and contact reports.
    physics_.step(dt_);
    deliverPhysicsEvents();

    // 3. Start steps, then every active script's per-frame step.
    runBehaviours();

    // 4. Timed sequences whose wait has ended, in the order they were started; then the keyboard goes away if
    // the player finished on it and no script closed it.
    scheduler_.resumeDue();
    keyboard_.endFrame();

    // 5. Sounds, navigation and animation advance, and a failed save is tried again when its wait is over.
    audio_.advance(dt_);
    store_.advance(dt_);
    // The agents walk in the physics' fixed steps, so that they walk the same at any frame time.
    unwalked_ += dt_;
    for (int steps = 0; unwalked_ >= PhysicsWorld::kStep - 1e-9 && steps < PhysicsWorld::kMaxSubSteps;
         ++steps) {
        navigation_.advance(static_cast<float>(PhysicsWorld::kStep));
        unwalked_ -= PhysicsWorld::kStep;
    }
    for (Animator* a : animators_)
        if (a->object().activeInHierarchy()) a->advance();

    // 6. Drawing happens in the window driver after this call.

    // 7. A scene load asked for during the frame.
    ++frame_count_;
    if (!pending_load_.empty()) load(std::exchange(pending_load_, {}));
}

}  // namespace eh
