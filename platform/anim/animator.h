// Plays a walk cycle on an object's limbs: the children named in `limbs` swing about their x axis, each
// pair in opposite phase. The cycle goes with the ground the object covers, at `speed` times the normal
// stride, so an object that stands does not stride.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eh {

class SceneObject;

class Animator : public Component {
  public:
    bool enabled = true;
    float speed = 1.0f;
    // Names of the limb children, blank-separated, in pairs that swing against each other.
    std::string limbs;
    float swingDegrees = 30.0f;
    // Full swings for each unit of ground covered at speed 1.
    float cyclesPerMetre = 1.0f;

    // Moves the cycle on by the ground the object has covered across the floor since the last call.
    void advance();
    float phase() const { return phase_; }

  private:
    float phase_ = 0.0f;
    // Where the object stood at the last call, also while the cycle is off.
    std::optional<Vec3> last_position_;
    // The limb objects, found again only when `limbs` changes.
    std::string found_for_;
    std::vector<SceneObject*> found_;
};

}  // namespace eh
