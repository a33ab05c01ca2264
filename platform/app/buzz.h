// A short buzz in the player's hands: the phone's vibration in a browser, a game controller's rumble on the
// desktop. Nothing where neither is there.
#pragma once

namespace eh {

void buzz(int milliseconds);
// Whether there is anything here to buzz: a browser that vibrates, a game controller that rumbles.
bool canBuzz();
// The player's choice; off, nothing buzzes, the phone's buzz at the catch neither.
void allowBuzz(bool allowed);

}  // namespace eh
