// The browser loop's frames, kind to a phone's battery: drawn at a resolution the device keeps up with, or at
// the one the player chose (picture_choice.h), and stopped while the game stands paused with nothing
// happening. The page may pause the game (the back gesture), read the resolution's share and hold it at full
// (for its tests) through the eh_web_* exports.
#pragma once

namespace eh {

class Window;

// The window the page's calls reach; it must live as long as the page.
void frameTheWindow(Window& window);
// After each frame the loop ran, `now_ms` its start.
void frameShown(double now_ms);

}  // namespace eh
