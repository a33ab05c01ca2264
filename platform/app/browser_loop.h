// The window's run loop in the browser, which must never block: a frame on each of its animation frames,
// none while the page is out of sight.
#pragma once

namespace eh {

class Engine;
class Window;

// Starts the loop and returns at once; the page then runs the game until it is closed. The window and the
// engine live as long as the page.
void runInBrowser(Window& window, Engine& engine);
// The page went out of sight (another tab, the phone locked) or came back; the page's own hook can say so
// too. Away, the game is neither stepped nor drawn, and it comes back to the pause overlay.
void setPageAway(bool away);
// Frames shown since the page started.
long framesShownInBrowser();

}  // namespace eh
