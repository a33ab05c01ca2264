// Plays a walk cycle on an object's limbs: the children named in `limbs` swing about their x axis, each
// pair in opposite phase, at `speed` times the normal pace.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace eh {

class SceneObject;

class Animator : public Component {
public:
    bool enabled = true;
    float speed = 1.0f;
    // Names of the limb children, blank-separated, in pairs that swing against each other.
    std::string limbs;
    float swingDegrees = 30.0f;
    // Full swings a second at speed 1.
    float cyclesPerSecond = 1.0f;

    // Moves the cycle on by dt seconds of game time.
    void advance(float dt);
    float phase() const { return phase_; }

private:
    float phase_ = 0.0f;
    // The limb objects, found again only when `limbs` changes.
    std::string found_for_;
    std::vector<SceneObject*> found_;
};

}  // namespace eh
