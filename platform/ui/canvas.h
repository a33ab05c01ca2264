// Widgets live under a canvas; a disabled canvas hides everything under it.
#pragma once

#include "platform/core/component.h"

namespace eh {

class Canvas : public Component {
  public:
    bool enabled = true;
};

// Whether a widget's object is on screen: active in the hierarchy, and no canvas above it disabled.
bool shownOnScreen(const SceneObject& object);

}  // namespace eh
