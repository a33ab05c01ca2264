#include "interaction/door_turner.h"

#include "platform/core/scene_object.h"

// While the player is shown, the controller's own per-frame step turns them.
void DoorTurner::onFrame() {
    if (!controller->object().activeInHierarchy()) controller->turnDoorsAndCabinets();
}
