/*
 * Ties the doctor's scripts to the names under which the registry knows them, with member pointers
 * to their references and state. Each add call starts a chain that describes one class. The
 * thrown-item scripts share a template helper because their fields are the same.
 */
#include "enemy/enemy_scripts.h"

#include "enemy/ajabmangijataga.h"
#include "enemy/ajataga.h"
#include "enemy/ajataga1.h"
#include "enemy/colliderees.h"
#include "enemy/liikumine.h"
#include "enemy/thrown_item_noise.h"
#include "platform/core/registry.h"

namespace {

// Fits each ThrownItemNoise instantiation, as lol and justviskasin exist in all of them; a type
// without either would not compile.
template <class Noise>
void registerNoise(eh::Registry& registry, const char* name) {
    registry.add<Noise>(name).ref("lol", &Noise::lol).state("justviskasin", &Noise::justviskasin);
}

}  // namespace

void registerEnemyScripts(eh::Registry& registry) {
    using L = liikumine;
    // myagent is not listed because onStart binds it from the script's own object. kuhuliigub is a
    // static member, one value that the other enemy scripts also write, so it goes through
    // classVar and not state.
    registry.add<L>("liikumine")
        .ref("pohimangija", &L::pohimangija)
        .ref("Valisuks", &L::Valisuks)
        .ref("kelder", &L::kelder)
        .ref("axe", &L::axe)
        .ref("voti1", &L::voti1)
        .ref("voti", &L::voti)
        .ref("arstikabinet", &L::arstikabinet)
        .ref("squeak", &L::squeak)
        .ref("squeak1", &L::squeak1)
        .ref("squeak2", &L::squeak2)
        .state("kasqueak", &L::kasqueak)
        .ref("pogenemisuks", &L::pogenemisuks)
        .classVar("kuhuliigub", &L::kuhuliigub, 0);

    using C = ajataga1;
    // kuhuliigub is a scene object here, the pose for the caught player, and not liikumine's
    // target number.
    registry.add<C>("ajataga1")
        .ref("pohimangija", &C::pohimangija)
        .ref("doktorianim", &C::doktorianim)
        .ref("doktoriagent", &C::doktoriagent)
        .state("surebkohe", &C::surebkohe)
        .ref("kuhuliigub", &C::kuhuliigub)
        .ref("liigub", &C::liigub)
        .ref("doktoribody", &C::doktoribody)
        .ref("heartbeat", &C::heartbeat)
        .state("paevjuures", &C::paevjuures)
        .ref("playerbody", &C::playerbody)
        .ref("pohimangijacamera", &C::pohimangijacamera)
        .ref("hit", &C::hit)
        .ref("lolo", &C::lolo)
        .ref("tekstid", &C::tekstid);

    // Needs no references: its handler uses only the reported collider and static values.
    registry.add<ajabmangijataga>("ajabmangijataga");
    using D = ajataga;
    // Here kuhuliigub is a text label, the third meaning of that name among these scripts.
    registry.add<D>("ajataga")
        .ref("doktor", &D::doktor)
        .ref("pohimangija", &D::pohimangija)
        .ref("doktorianim", &D::doktorianim)
        .ref("navmeshagent1", &D::navmeshagent1)
        .state("ootabetvaljatuleks", &D::ootabetvaljatuleks)
        .ref("kuhuliigub", &D::kuhuliigub)
        .ref("doktoriagent", &D::doktoriagent);

    using R = colliderees;
    registry.add<R>("colliderees")
        .ref("myagent", &R::myagent)
        .ref("doktorioma", &R::doktorioma)
        .ref("uks5aduio", &R::uks5aduio)
        .ref("uks4aduio", &R::uks4aduio)
        .ref("uks3audio", &R::uks3audio)
        .ref("uks2aduio", &R::uks2aduio)
        .ref("uks1audio", &R::uks1audio);

    // The suffixes don't follow the drop codes: viskasmaha1 answers code 1 and sets target 7,
    // viskasmaha code 2 and target 6.
    registerNoise<viskasmaha1>(registry, "viskasmaha1");
    registerNoise<viskasmaha>(registry, "viskasmaha");
    registerNoise<vaskasmaha2>(registry, "vaskasmaha2");
}
