// An on-screen button: its caption is the first text label on it or below it; presses reach the handlers
// registered on it, one at a time, at the start of the frame after the touch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/ui/text_label.h"

namespace eh {

class Button : public Component {
  public:
    struct Handler {
        Behaviour* owner;
        std::function<void()> call;
    };

    template <class B>
    void onPress(B& owner, void (B::*handler)()) {
        handlers_.push_back({&owner, [&owner, handler] { (owner.*handler)(); }});
    }
    const std::vector<Handler>& handlers() const { return handlers_; }
    // The caption; a button without one throws MissingReference, as an unset reference would.
    TextLabel& label() const;
    bool shown() const;

    // Where on the screen, as a fraction of it from its top left; `pivot` says which point of the button lies
    // there, as a fraction of the button's own size (the centre unless told; beyond 1 to stack buttons), and
    // `offset` moves it on, in hundredths of the screen's shorter side. Size is in those hundredths too.
    std::vector<float> anchor{0.5f, 0.5f};
    std::vector<float> pivot{0.5f, 0.5f};
    std::vector<float> offset{0.0f, 0.0f};
    std::vector<float> size{24.0f, 12.0f};
    // The desktop key that presses it ("E"); when several shown buttons share one, the first in the scene.
    std::string key;

  private:
    std::vector<Handler> handlers_;
};

}  // namespace eh
