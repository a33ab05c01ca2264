#include "enemy/thrown_item_noise.h"

#include "enemy/liikumine.h"
#include "interaction/codes.h"
#include "interaction/puutetundlikkus.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

template <const float& DropCode, int Target, bool NeedsDoor5Unlocked>
void ThrownItemNoise<DropCode, Target, NeedsDoor5Unlocked>::onStart() {
    justviskasin = 0;
}

template <const float& DropCode, int Target, bool NeedsDoor5Unlocked>
void ThrownItemNoise<DropCode, Target, NeedsDoor5Unlocked>::onContactBegin(eh::Collision& contact) {
    if (contact.object.name() != "ground" || puutetundlikkus::viskasinasjamaha != DropCode ||
        justviskasin != 0)
        return;
    lol->play();
    justviskasin = 1;
    start(jah());
    // The sound plays also when it lures nobody.
    if (liikumine::kuhuliigub != kChasesPlayer && (!NeedsDoor5Unlocked || puutetundlikkus::voti1ukslahti))
        liikumine::kuhuliigub = Target;
}

template <const float& DropCode, int Target, bool NeedsDoor5Unlocked>
eh::Sequence ThrownItemNoise<DropCode, Target, NeedsDoor5Unlocked>::jah() {
    co_await eh::wait(0.5f);
    justviskasin = 0;
}

template class ThrownItemNoise<kDroppedEscapeKey, kToEscapeKey, false>;
template class ThrownItemNoise<kDroppedDoor5Key, kToDoor5Key, true>;
template class ThrownItemNoise<kDroppedAxe, kToAxe, true>;
