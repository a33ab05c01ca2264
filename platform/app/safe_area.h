// The edges of the screen that a notch, rounded corners or a home bar cover, in window points: buttons,
// sticks and captions keep out of them. The browser says where they are; on the desktop they are zero.
#pragma once

#include <algorithm>

#include "platform/core/math.h"

namespace eh {

struct SafeArea {
    float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;

    // The point at fractions `f` of the safe part of a screen `size` points big.
    Vec2 at(Vec2 f, Vec2 size) const {
        return {left + f.x * std::max(size.x - left - right, 0.0f),
                top + f.y * std::max(size.y - top - bottom, 0.0f)};
    }
    // `p` moved the least way that keeps a circle of `radius` around it inside the safe part.
    Vec2 keepInside(Vec2 p, float radius, Vec2 size) const {
        auto clamp = [](float v, float lo, float hi) {
            return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) / 2;
        };
        return {clamp(p.x, left + radius, size.x - right - radius),
                clamp(p.y, top + radius, size.y - bottom - radius)};
    }
};

}  // namespace eh
