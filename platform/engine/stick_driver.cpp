/*
 * Picks the twin stick that shows and passes the player's hands on to the controller it names. The
 * driver remembers the scene, the controller and the last move between calls, so drive() has to be
 * called each frame, even with idle hands, to notice a change of any of them.
 */
#include "platform/engine/stick_driver.h"

#include "platform/core/scene.h"
#include "platform/physics/first_person_controller.h"
#include "platform/ui/twin_stick.h"

namespace eh {

TwinStick* shownTwinStick(const Scene& scene) {
    for (auto& object : scene.objects())
        if (auto* stick = object->get<TwinStick>();
            stick && stick->player && stick->shown() && stick->player->object().activeInHierarchy())
            return stick;
    return nullptr;
}

TwinStick* StickDriver::drive(const Scene& scene, Vec2 move, Vec2 look) {
    if (&scene != scene_) {
        // The last scene's controller went with it.
        scene_ = &scene;
        driven_ = nullptr;
        last_ = Vec2{0.0f};
    }
    TwinStick* stick = shownTwinStick(scene);
    FirstPersonController* player = stick ? stick->player.pointer() : nullptr;
    // A controller keeps its last move, so the one left behind is told to stand still or it would
    // walk on.
    if (driven_ && driven_ != player && last_ != Vec2{0.0f}) driven_->setMove(Vec2{0.0f});
    if (!player) {
        driven_ = nullptr;
        last_ = Vec2{0.0f};
        return nullptr;
    }
    if (player != driven_ || move != last_) player->setMove(move);
    // Unlike the move, a look is an amount to turn by, so it is passed on whenever it is not zero.
    if (look != Vec2{0.0f}) player->look(look.x, look.y);
    driven_ = player;
    last_ = move;
    return stick;
}

}  // namespace eh
