// Where on the walk mesh a player stands inside a trigger volume: the bots walk there to be offered what the
// volume offers.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/math.h"

namespace eh {
class Collider;
class Navigation;
}  // namespace eh

// The walk-mesh point inside the volume's box nearest its middle, of those `allowed` accepts (all if none).
std::optional<eh::Vec3> walkableIn(const eh::Navigation& navigation, const eh::Collider& volume,
                                   const std::function<bool(eh::Vec3)>& allowed = nullptr);
