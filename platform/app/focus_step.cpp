#include "platform/app/focus_step.h"

#include <cmath>
#include <limits>

namespace eh {

std::size_t stepFocus(const std::vector<Vec2>& centres, std::size_t from, FocusStep step) {
    if (from >= centres.size()) return from;
    Vec2 way = step == FocusStep::kUp     ? Vec2{0, -1}
               : step == FocusStep::kDown ? Vec2{0, 1}
               : step == FocusStep::kLeft ? Vec2{-1, 0}
                                          : Vec2{1, 0};
    Vec2 side{way.y, -way.x};
    std::size_t best = from;
    float best_score = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        Vec2 d = centres[i] - centres[from];
        float along = glm::dot(d, way);
        // Widgets in one row or column have centres a few points apart; only a real step counts.
        if (along < 1.0f) continue;
        // Straight on is nearer than the same distance off to the side.
        float score = along + 2.0f * std::abs(glm::dot(d, side));
        if (score < best_score) {
            best_score = score;
            best = i;
        }
    }
    return best;
}

}  // namespace eh
