// A press on one of a menu's controls, by the mouse or a finger: it acts when lifted over the control it went
// down on. The finger that holds a control is the only one that lifts it; other fingers come and go
// meanwhile.
#pragma once

#include <SDL.h>

#include <optional>
#include <utility>

#include "platform/core/math.h"

namespace eh {

// `Control` names a menu's controls; its value-initialised one (kNone, or false) is none of them. `at(p)`
// gives the control under a point in window points, or none.
template <class Control>
class PressHold {
  public:
    // Nothing held.
    void reset() {
        held_ = Control{};
        finger_.reset();
    }

    // A mouse or finger event in a window `size` points big: the control pressed once a press that went down
    // on it comes up over it, or none.
    template <class At>
    Control take(const SDL_Event& e, Vec2 size, const At& at) {
        switch (e.type) {
            case SDL_MOUSEMOTION:
                pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                return Control{};
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) return Control{};
                pointer_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                if (e.type == SDL_MOUSEBUTTONUP) return release(pointer_, at);
                held_ = at(pointer_);
                return Control{};
            default:
                return takeFinger(e, size, at).value_or(Control{});
        }
    }

    // A finger event alone: nothing when it is not the press's (a finger down off every control, or one that
    // holds none); otherwise what take() gives.
    template <class At>
    std::optional<Control> takeFinger(const SDL_Event& e, Vec2 size, const At& at) {
        // SDL gives fingers as fractions of the window.
        Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
        switch (e.type) {
            case SDL_FINGERDOWN:
                if (Control c = at(p); c != Control{}) {
                    held_ = c;
                    finger_ = e.tfinger.fingerId;
                    return Control{};
                }
                return std::nullopt;
            case SDL_FINGERUP:
                if (!holdsFinger(e)) return std::nullopt;
                finger_.reset();
                return release(p, at);
            case SDL_FINGERMOTION:
                // The finger that went down on a control moves nothing else.
                if (holdsFinger(e)) return Control{};
                return std::nullopt;
            default:
                return std::nullopt;
        }
    }

    // Whether `c` is the control held down.
    bool holds(Control c) const { return held_ == c; }
    // Where the mouse pointer was last: a plate under it lights.
    Vec2 pointer() const { return pointer_; }

  private:
    bool holdsFinger(const SDL_Event& e) const { return finger_ && *finger_ == e.tfinger.fingerId; }
    template <class At>
    Control release(Vec2 p, const At& at) {
        Control was = std::exchange(held_, Control{});
        return was != Control{} && at(p) == was ? was : Control{};
    }

    Control held_{};
    std::optional<SDL_FingerID> finger_;
    Vec2 pointer_{-1.0f};
};

}  // namespace eh
