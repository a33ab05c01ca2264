// Walks the player with its controller along a walk-mesh path, as a player holding the stick would.
#pragma once

#include "platform/core/math.h"
#include "platform/core/outcome.h"

namespace eh {
class FirstPersonController;
class FrameDriver;
}  // namespace eh

// Steps frames until the walker stands within 0.3 of `target` (measured on the floor plane).
eh::Outcome walkTo(eh::FrameDriver& driver, eh::FirstPersonController& walker, eh::Vec3 target,
                   double time_limit = 60.0);
