#include "enemy/thrown_item_noise.h"

#include "enemy/liikumine.h"
#include "interaction/puutetundlikkus.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

template <int DropCode, int Target, bool NeedsDoor5Unlocked>
void ThrownItemNoise<DropCode, Target, NeedsDoor5Unlocked>::onStart() {
    justviskasin = 0;
}

template <int DropCode, int Target, bool NeedsDoor5Unlocked>
void ThrownItemNoise<DropCode, Target, NeedsDoor5Unlocked>::onContactBegin(eh::Collision& contact) {
    if (contact.object.name() != "ground" ||
        puutetundlikkus::viskasinasjamaha != static_cast<float>(DropCode) || justviskasin != 0)
        return;
    lol->play();
    justviskasin = 1;
    start(jah());
    // The sound plays also when it lures nobody.
    if (liikumine::kuhuliigub != 5 && (!NeedsDoor5Unlocked || puutetundlikkus::voti1ukslahti))
        liikumine::kuhuliigub = Target;
}

template <int DropCode, int Target, bool NeedsDoor5Unlocked>
eh::Sequence ThrownItemNoise<DropCode, Target, NeedsDoor5Unlocked>::jah() {
    co_await eh::wait(0.5f);
    justviskasin = 0;
}

template class ThrownItemNoise<1, 7, false>;
template class ThrownItemNoise<2, 6, true>;
template class ThrownItemNoise<3, 8, true>;
