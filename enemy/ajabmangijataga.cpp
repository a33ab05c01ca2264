#include "enemy/ajabmangijataga.h"

#include "enemy/liikumine.h"
#include "interaction/codes.h"
#include "interaction/puutetundlikkus.h"
#include "platform/physics/collider.h"

void ajabmangijataga::onTriggerEnter(eh::Collider& other) {
    if (other.object().name() == "pohimangija" && !puutetundlikkus::peidab)
        liikumine::kuhuliigub = kChasesPlayer;
}
