#include "platform/anim/animator.h"

#include <cmath>
#include <sstream>

#include "platform/core/scene_object.h"

namespace eh {

void Animator::advance() {
    Vec3 now = object().position();
    Vec3 from = last_position_.value_or(now);
    last_position_ = now;
    if (!enabled) return;
    // Ground covered across the floor: going up or down the stairs adds nothing.
    float covered = std::hypot(now.x - from.x, now.z - from.z);
    phase_ = std::fmod(phase_ + covered * speed * cyclesPerMetre, 1.0f);
    float swing = swingDegrees * std::sin(phase_ * 2.0f * 3.14159265f);
    if (found_for_ != limbs) {
        found_for_ = limbs;
        found_.clear();
        std::istringstream names(limbs);
        for (std::string name; names >> name;) found_.push_back(object().child(name));
    }
    for (std::size_t i = 0; i < found_.size(); ++i)
        // Each pair swings against the other.
        if (found_[i]) found_[i]->setLocalEulerAngles({i % 2 == 0 ? swing : -swing, 0.0f, 0.0f});
}

}  // namespace eh
