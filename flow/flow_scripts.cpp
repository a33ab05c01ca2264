#include "flow/flow_scripts.h"

#include "flow/avastseen.h"
#include "flow/congrats.h"
#include "flow/mangualgus.h"
#include "flow/pikso.h"
#include "flow/pogenemisanimatsioon.h"
#include "flow/surnudstseen.h"
#include "platform/core/registry.h"

void registerFlowScripts(eh::Registry& registry) {
    registry.add<pikso>("pikso").ref("piksos", &pikso::piksos).ref("pikssi", &pikso::pikssi);
    registry.add<avastseen>("avastseen")
        .ref("mangu", &avastseen::mangu)
        .ref("vimbra", &avastseen::vimbra)
        .field("storepage", &avastseen::storepage);
    registry.add<surnudstseen>("surnudstseen")
        .ref("paevatext", &surnudstseen::paevatext)
        .classVar("mitmespaev", &surnudstseen::mitmespaev, 1);
    registry.add<mangualgus>("mangualgus")
        .ref("pohimangija", &mangualgus::pohimangija)
        .ref("pohicanvas", &mangualgus::pohicanvas);
    registry.add<pogenemisanimatsioon>("pogenemisanimatsioon")
        .ref("pohimangija", &pogenemisanimatsioon::pohimangija)
        .ref("animalgab", &pogenemisanimatsioon::animalgab)
        .ref("lopeb", &pogenemisanimatsioon::lopeb)
        .ref("doktor", &pogenemisanimatsioon::doktor);
    registry.add<congrats>("congrats")
        .ref("pogenmistekst", &congrats::pogenmistekst)
        .state("vale", &congrats::vale)
        .ref("salvestamata", &congrats::salvestamata);
}
