#include "platform/ui/twin_stick.h"

#include <algorithm>
#include <utility>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace eh {

bool TwinStick::shown() const {
    return shownOnScreen(object());
}

void TouchSticks::down(std::int64_t finger, Vec2 at, float screen_width) {
    up(finger);
    bool walks = (at.x < screen_width / 2) != left_handed_;
    bool stick_free = std::none_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.moves; });
    // A second thumb on the walking half is not the look half's: it turns nothing.
    if (walks && !stick_free) return;
    fingers_.push_back({finger, walks, at, at});
}

void TouchSticks::moved(std::int64_t finger, Vec2 at) {
    for (auto& f : fingers_) {
        if (f.id != finger) continue;
        if (f.rebased) {
            // The stick keeps the thumb's push from its centre; the view gets no drag from the jump.
            f.start += at - f.at;
            f.rebased = false;
        } else if (!f.moves) {
            drag_ += at - f.at;
        }
        f.at = at;
    }
}

void TouchSticks::rebase() {
    for (auto& f : fingers_) f.rebased = true;
}

void TouchSticks::up(std::int64_t finger) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == finger; });
}

void TouchSticks::clear() {
    fingers_.clear();
    drag_ = Vec2{0.0f};
}

bool TouchSticks::holds(std::int64_t finger) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger; });
}

Vec2 TouchSticks::move(float radius) const {
    auto s = stick();
    if (!s || radius <= 0.0f) return Vec2{0.0f};
    // With radius 50, a thumb 25 right of and 100 above the centre gives d = (0.5, -2), returned
    // as (0.5, 1). Each axis is clamped alone, so a diagonal can be longer than 1.
    Vec2 d = (s->thumb - s->centre) / radius;
    // Screen y runs down; pushing the thumb up walks forward.
    return {std::clamp(d.x, -1.0f, 1.0f), std::clamp(-d.y, -1.0f, 1.0f)};
}

Vec2 TouchSticks::takeDrag() {
    return std::exchange(drag_, Vec2{0.0f});
}

std::optional<TouchSticks::Stick> TouchSticks::stick() const {
    for (auto& f : fingers_)
        if (f.moves) return Stick{f.start, f.at};
    return std::nullopt;
}

}  // namespace eh
