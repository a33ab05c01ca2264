// Marks a button as the way to the platform's settings page: the window opens the page when it is pressed,
// and draws a gear on it. No script hears its presses, and without a window it does nothing.
#pragma once

#include "platform/core/component.h"

namespace eh {

class SettingsGear : public Component {};

}  // namespace eh
