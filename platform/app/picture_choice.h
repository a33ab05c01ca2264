// How many pixels the game draws, as the player chose: where the device lets them choose (the browser draws
// at a share of the display's resolution), automatic or held at a lower or the full resolution.
#pragma once

#include "platform/app/settings.h"

namespace eh {

bool pictureChoosable();
void choosePicture(Settings::Picture picture);

}  // namespace eh
