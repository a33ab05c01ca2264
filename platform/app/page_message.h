// Words for the player on the page itself (web/messages.js) when the game cannot go on: what went wrong and
// what to do. Browser build only.
#pragma once

#include <string>

namespace eh {

class SceneError;
class WindowError;

// Writes `reason` to the browser's console, stops the frames and puts `for_player` over the page.
void stopWithMessage(const std::string& reason, const std::string& for_player);
// A scene the game needs cannot be read: the page's files came damaged.
void stopForScene(const SceneError& error);
// The page cannot draw the game: no WebGL2, or a shader the browser refuses.
void stopForWindow(const WindowError& error);

}  // namespace eh
