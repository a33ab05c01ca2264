// The prompts near named objects: while the player stands in a volume whose conditions hold, a button comes
// up with its caption and the target a press will act on; leaving the volume withdraws it.
#include <string>

#include "interaction/codes.h"
#include "interaction/puutetundlikkus.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace {

const char* doorLabel(bool kinni) {
    return kinni ? "Open" : "Close";
}

}  // namespace

// Overlapping volumes overwrite each other's offer, so the last contact handled decides what
// midagitahab acts on.
void puutetundlikkus::offerAction(const char* caption, float target) {
    koikasjad->object().setActive(true);
    asjadetekst->setText(caption);
    misasi = target;
}

// Callers test mingiasikaes first, so "Take" can't replace the drop code of an item in hand.
void puutetundlikkus::offerItem(float target) {
    misasikatte = target;
    asjadkatte->label().setText("Take");
    asjadkatte->object().setActive(true);
}

void puutetundlikkus::withdrawAction() {
    koikasjad->object().setActive(false);
    misasi = kActNone;
}

void puutetundlikkus::withdrawItem() {
    asjadkatte->object().setActive(false);
    misasikatte = kItemNone;
}

void puutetundlikkus::onTriggerStay(eh::Collider& other) {
    const std::string& name = other.object().name();
    bool free = mislauall == kNoHidingPlace && !peidab;
    if (name == "pogenemisuksparis") {
        if (!pulk1peal && !pulkpeal && votikaes && voti1ukslahti && seiflahti) {
            engine().store().flush();
            offerAction("Open", kActEscapeDoor);
        }
    } else if (name == "voti1") {
        if (!voti1kaes && !mingiasikaes) offerItem(kItemDoor5Key);
    } else if (name == "laud4") {
        if (free) offerAction("Hide", kActTable4);
    } else if (name == "laud3") {
        if (free && pohimangija->position().z < 1022.0f) offerAction("Hide", kActTable3);
    } else if (name == "laud2") {
        if (free) offerAction("Hide", kActTable2);
    } else if (name == "laud1") {
        if (free && pohimangija->position().x > 436.0f) offerAction("Hide", kActTable1);
    } else if (name == "fridge") {
        if (fridgekinni && fridgelahti == kFridgeStill) offerAction("Open", kActFridge);
    } else if (name == "pulk") {
        if (pulkpeal && axekaes) offerAction("Remove", kActStick);
    } else if (name == "pulk1") {
        if (pulk1peal && axekaes) offerAction("Remove", kActStick1);
    } else if (name == "peitukappi") {
        if (!arstikappkinni && arstikapplahti == kStill) {
            lahebpeitu->label().setText("Hide");
            lahebpeitu->object().setActive(true);
            kuhupeitu = kInsideCabinet;
        }
    } else if (name == "kast") {
        offerAction("Hide", kActBox);
    } else if (name == "seif") {
        // Once the code is right there is nothing left to enter: the safe's own offer goes, while it turns
        // open and after.
        bool codeIn = seiflahti || tahabseifiavada == kKeypadRightCode;
        if (!codeIn && !pulk1peal && !pulkpeal)
            offerAction("Enter code", kActSafe);
        else if (codeIn && misasi == kActSafe)
            withdrawAction();
    } else if (name == "axe") {
        if (!axekaes && !mingiasikaes) offerItem(kItemAxe);
    } else if (name == "voti") {
        if (!votikaes && !mingiasikaes && seiflahti) offerItem(kItemEscapeKey);
    } else if (name == "arstiuks5") {
        if (!voti1ukslahti && !voti1kaes) {
            jutustavtext->object().setActive(true);
            jutustavtext->setText("I need a key");
        } else if (!voti1ukslahti) {
            offerAction("Open", kActDoor5);
        } else if (uks5lahti == kStill) {
            offerAction(doorLabel(uks5kinni), kActDoor5);
        }
    } else if (name == "arstiuks4") {
        if (uks4lahti == kStill) offerAction(doorLabel(uks4kinni), kActDoor4);
    } else if (name == "arstiuks3") {
        if (uks3lahti == kStill) offerAction(doorLabel(uks3kinni), kActDoor3);
    } else if (name == "arstikapp2") {
        if (arstikapp2lahti == kStill && arstikapp2kinni) offerAction("Open", kActCabinet2);
    } else if (name == "arstiuks2") {
        if (pohimangija->position().x > 435.32f && uks2lahti == kStill)
            offerAction(doorLabel(uks2kinni), kActDoor2);
    } else if (name == "arstikapp") {
        if (arstikappkinni && arstikapplahti == kStill) offerAction("Open", kActCabinet1);
    } else if (name == "arstiuks") {
        if (uks1lahti == kStill) offerAction(doorLabel(uks1kinni), kActDoor1);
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
            kuhupeitu = kOutsideCabinet;
        }
    } else if (name == "seif") {
        withdrawAction();
        tahabseifiavada = kKeypadIdle;
    } else if (name == "arstiuks5") {
        withdrawAction();
        jutustavtext->object().setActive(false);
    } else if (name == "fridge" || name == "laud4" || name == "laud3" || name == "laud2" || name == "laud1" ||
               name == "pulk" || name == "pulk1" || name == "arstiuks4" || name == "arstiuks3" ||
               name == "arstikapp" || name == "arstiuks" || name == "arstiuks2" || name == "arstikapp2") {
        withdrawAction();
    }
}
