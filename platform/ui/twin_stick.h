// The on-screen twin-stick control: the left half of the screen walks, with a stick centred where the thumb
// lands, the right half turns the view as a finger drags (the other way round for a left-handed player). The
// engine hands its input to the player's walking controller while its object shows on an enabled canvas;
// hidden, it gives no input.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace eh {

class FirstPersonController;
class Scene;

class TwinStick : public Component {
  public:
    Ref<FirstPersonController> player;
    // How far the thumb goes from where it landed for a full step, in hundredths of the screen's shorter
    // side.
    float radius = 10.0f;
    // Degrees the view turns for a drag across the screen's shorter side.
    float lookDegrees = 150.0f;

    bool shown() const;
};

// Fingers on the twin stick, by the ids the touch screen gives them, in window points.
class TouchSticks {
  public:
    // A finger that lands on the walking half (the left, or the right for a left-handed player) takes the
    // move stick if it is free, and is let be if not; one on the other half drags the view. Either keeps its
    // part wherever it goes.
    void down(std::int64_t finger, Vec2 at, float screen_width);
    void moved(std::int64_t finger, Vec2 at);
    // The screen changed shape under the fingers still down: each one's next move only finds it again.
    void rebase();
    void up(std::int64_t finger);
    void clear();
    // Fingers already down keep their parts.
    void setLeftHanded(bool left_handed) { left_handed_ = left_handed; }
    bool holds(std::int64_t finger) const;

    // x right, y forward, each in [-1, 1]; `radius` in points is a full step.
    Vec2 move(float radius) const;
    // The view drag in points since the last call: x right, y down.
    Vec2 takeDrag();

    struct Stick {
        Vec2 centre, thumb;
    };
    // Where the move stick stands, while a thumb holds it.
    std::optional<Stick> stick() const;

  private:
    struct Finger {
        std::int64_t id;
        bool moves;
        Vec2 start, at;
        bool rebased = false;
    };
    std::vector<Finger> fingers_;
    Vec2 drag_{0.0f};
    bool left_handed_ = false;
};

}  // namespace eh
