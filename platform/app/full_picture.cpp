// The desktop window always draws at the display's full resolution.
#include "platform/app/picture_choice.h"

namespace eh {

bool pictureChoosable() {
    return false;
}

void choosePicture(Settings::Picture) {}

}  // namespace eh
