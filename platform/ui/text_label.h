// A line of text on screen (or, under a world object, in the world).
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace eh {

class Registry;
struct ClipSet;

class TextLabel : public Component {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    // Layout for the renderer: anchor as a fraction of the screen from its top left, size in hundredths of
    // the screen's shorter side, colour as r g b a.
    std::vector<float> anchor{0.5f, 0.5f};
    float size = 6.0f;
    std::vector<float> colour{1.0f, 1.0f, 1.0f, 1.0f};

  private:
    friend void registerPlatformComponents(Registry&, const ClipSet&);
    std::string text_;
};

}  // namespace eh
