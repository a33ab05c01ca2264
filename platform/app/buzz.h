// A short buzz in the player's hands: the phone's vibration in a browser, a game controller's rumble on the
// desktop. Nothing where neither is there.
#pragma once

namespace eh {

void buzz(int milliseconds);

}  // namespace eh
