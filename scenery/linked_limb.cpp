#include "scenery/linked_limb.h"

void script::onFrame() {
    // The quaternion's x component is used as a number of degrees, so the follower never tilts past 1 degree.
    float x = jalg1->rotation().x;
    jalg2->setEulerAngles({-x, 0.0f, 0.0f});
}
