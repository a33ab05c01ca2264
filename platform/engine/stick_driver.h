// Hands the twin stick's input to the player's walking controller.
#pragma once

#include "platform/core/math.h"

namespace eh {

class FirstPersonController;
class Scene;
class TwinStick;

// The first twin stick of the scene that shows and has a player, or nullptr.
TwinStick* shownTwinStick(const Scene& scene);

// Feeds one frame of the player's hands to the scene's shown twin stick. Walking is handed over only when it
// changes, so that anything else steering the controller (a scenario's walk) is not overridden by idle keys.
class StickDriver {
  public:
    // `move` x right, y forward; `look` in degrees, x right, y down. Returns the stick that took them.
    TwinStick* drive(const Scene& scene, Vec2 move, Vec2 look);

  private:
    const Scene* scene_ = nullptr;
    FirstPersonController* driven_ = nullptr;
    Vec2 last_{0.0f};
};

}  // namespace eh
