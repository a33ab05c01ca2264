// The prompts near named objects: while the player stands in a volume whose conditions hold, a button comes
// up with its caption and the target a press will act on; leaving the volume withdraws it.
#include <string>

#include "interaction/puutetundlikkus.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace {

const char* doorLabel(bool kinni) {
    return kinni ? "Open" : "Close";
}

}  // namespace

void puutetundlikkus::offerAction(const char* caption, float target) {
    koikasjad->object().setActive(true);
    asjadetekst->setText(caption);
    misasi = target;
}

void puutetundlikkus::offerItem(float target) {
    misasikatte = target;
    asjadkatte->label().setText("Take");
    asjadkatte->object().setActive(true);
}

void puutetundlikkus::withdrawAction() {
    koikasjad->object().setActive(false);
    misasi = 0.0f;
}

void puutetundlikkus::withdrawItem() {
    asjadkatte->object().setActive(false);
    misasikatte = 0.0f;
}

void puutetundlikkus::onTriggerStay(eh::Collider& other) {
    const std::string& name = other.object().name();
    bool free = mislauall == 0.0f && !peidab;
    if (name == "pogenemisuksparis") {
        if (!pulk1peal && !pulkpeal && votikaes && voti1ukslahti && seiflahti) {
            engine().store().flush();
            offerAction("Open", 20.0f);
        }
    } else if (name == "voti1") {
        if (!voti1kaes && !mingiasikaes) offerItem(5.0f);
    } else if (name == "laud4") {
        if (free) offerAction("Hide", 16.0f);
    } else if (name == "laud3") {
        if (free && pohimangija->position().z < 1022.0f) offerAction("Hide", 15.0f);
    } else if (name == "laud2") {
        if (free) offerAction("Hide", 14.0f);
    } else if (name == "laud1") {
        if (free && pohimangija->position().x > 436.0f) offerAction("Hide", 13.0f);
    } else if (name == "fridge") {
        if (fridgekinni && fridgelahti == 0) offerAction("Open", 12.0f);
    } else if (name == "pulk") {
        if (pulkpeal && axekaes) offerAction("Remove", 10.0f);
    } else if (name == "pulk1") {
        if (pulk1peal && axekaes) offerAction("Remove", 11.0f);
    } else if (name == "peitukappi") {
        if (!arstikappkinni && arstikapplahti == 0.0f) {
            lahebpeitu->label().setText("Hide");
            lahebpeitu->object().setActive(true);
            kuhupeitu = 1.0f;
        }
    } else if (name == "kast") {
        offerAction("Hide", 9.0f);
    } else if (name == "seif") {
        if (!seiflahti && !pulk1peal && !pulkpeal) offerAction("Enter code", 8.0f);
    } else if (name == "axe") {
        if (!axekaes && !mingiasikaes) offerItem(2.0f);
    } else if (name == "voti") {
        if (!votikaes && !mingiasikaes && seiflahti) offerItem(1.0f);
    } else if (name == "arstiuks5") {
        if (!voti1ukslahti && !voti1kaes) {
            jutustavtext->object().setActive(true);
            jutustavtext->setText("I need a key");
        } else if (!voti1ukslahti) {
            offerAction("Open", 7.0f);
        } else if (uks5lahti == 0.0f) {
            offerAction(doorLabel(uks5kinni), 7.0f);
        }
    } else if (name == "arstiuks4") {
        if (uks4lahti == 0.0f) offerAction(doorLabel(uks4kinni), 6.0f);
    } else if (name == "arstiuks3") {
        if (uks3lahti == 0.0f) offerAction(doorLabel(uks3kinni), 5.0f);
    } else if (name == "arstikapp2") {
        if (arstikapp2lahti == 0.0f && arstikapp2kinni) offerAction("Open", 4.0f);
    } else if (name == "arstiuks2") {
        if (pohimangija->position().x > 435.32f && uks2lahti == 0.0f) offerAction(doorLabel(uks2kinni), 3.0f);
    } else if (name == "arstikapp") {
        if (arstikappkinni && arstikapplahti == 0.0f) offerAction("Open", 1.0f);
    } else if (name == "arstiuks") {
        if (uks1lahti == 0.0f) offerAction(doorLabel(uks1kinni), 2.0f);
    }
}

void puutetundlikkus::onTriggerExit(eh::Collider& other) {
    const std::string& name = other.object().name();
    if (name == "pogenemisuksparis" || name == "kast") {
        koikasjad->object().setActive(false);
    } else if (name == "voti1" || name == "axe" || name == "voti") {
        withdrawItem();
    } else if (name == "peitukappi") {
        // A player hiding inside keeps the cabinet's button; hiding governs it then.
        if (!peidab) {
            lahebpeitu->object().setActive(false);
            kuhupeitu = 0.0f;
        }
    } else if (name == "seif") {
        withdrawAction();
        tahabseifiavada = 0.0f;
    } else if (name == "arstiuks5") {
        withdrawAction();
        jutustavtext->object().setActive(false);
    } else if (name == "fridge" || name == "laud4" || name == "laud3" || name == "laud2" || name == "laud1" ||
               name == "pulk" || name == "pulk1" || name == "arstiuks4" || name == "arstiuks3" ||
               name == "arstikapp" || name == "arstiuks" || name == "arstiuks2" || name == "arstikapp2") {
        withdrawAction();
    }
}
