#include "tools/bot/bot_actions.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/engine.h"
#include "tools/bot/autoplay.h"
#include "tools/bot/bot.h"
#include "tools/scenario/path_follower.h"

namespace {

// Where the cabinets hold what lies inside them.
const eh::Vec3 kCabinet1{435.49f, 318.3f, 1012.06f};
const eh::Vec3 kCabinet2{440.45f, 318.3f, 1012.05f};

}  // namespace

void openCabinet(Bot& bot, const std::string& volume) {
    bot.walkInto(volume, nullptr, "Open");
    bot.press("koikasjad", "Open");
    bot.waitSeconds(2.0);
    if (volume == "arstikapp") bot.cabinetOpen = true;
}

void takeItem(Bot& bot, const std::string& item) {
    eh::Vec3 at = bot.object(item).position();
    if (flatDistance(at, kCabinet1) < 0.6f && !bot.cabinetOpen) {
        bot.say(item + " lies in medicine cabinet 1: opens it");
        openCabinet(bot, "arstikapp");
    } else if (flatDistance(at, kCabinet2) < 0.6f) {
        bot.say(item + " lies in medicine cabinet 2: opens it");
        openCabinet(bot, "arstikapp2");
    }
    // Near enough once the take button shows there; if another item lay nearer, that one comes up into the
    // view instead: the bot puts it down and goes right up to the one it wants.
    float reach = 1.6f;
    for (int tries = 0; tries < 3; ++tries) {
        bot.walkTo(at, 60.0, [&] {
            return bot.hands().caption("asjadkatte") == "Take" && glm::distance(bot.feet(), at) < reach;
        });
        bot.press("asjadkatte", "Take");
        bot.waitUntil([&] { return bot.hands().caption("asjadkatte") == "Drop"; }, 2.0, item + " in hand");
        if (glm::distance(bot.object(item).position(), bot.object("pohimangija").position()) < 1.2f) return;
        bot.say("took something else: puts it down");
        dropItem(bot);
        reach = 0.7f;
    }
    bot.fail("cannot take " + item);
}

void dropItem(Bot& bot) {
    bot.press("asjadkatte", "Drop");
    bot.waitSeconds(0.5);
}

void knockSticksDown(Bot& bot, BotMemory& memory) {
    for (const char* stick : {"pulk", "pulk1"}) {
        bot.walkInto(stick, nullptr, "Remove");
        // Both sticks answer from one spot: the first press may have knocked either down.
        if (bot.hands().caption("koikasjad") != "Remove") bot.waitSeconds(0.2);
        if (bot.hands().caption("koikasjad") == "Remove") {
            bot.press("koikasjad", "Remove");
            bot.say("knocked a stick down");
            bot.waitSeconds(1.0);
        }
    }
    memory.sticksDown = true;
}

void readNote(Bot& bot, BotMemory& memory) {
    // Near enough to read it.
    bot.walkNear("salakood", 2.0f);
    std::string code = bot.text("texts");
    bool digits = code.size() == 4 &&
                  std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!digits) bot.fail("the note reads \"" + code + "\", not a four-digit code");
    bot.say("the note reads " + code);
    memory.code = code;
}

bool safeOffersKeypad(Bot& bot) {
    bot.walkInto("seif", nullptr, "Enter code");
    bot.waitSeconds(0.3);
    return bot.hands().caption("koikasjad") == "Enter code";
}

void enterCode(Bot& bot, const BotMemory& memory) {
    if (!memory.code) bot.fail("no code to enter");
    bot.walkInto("seif", nullptr, "Enter code");
    bot.press("koikasjad", "Enter code");
    eh::NumericKeyboard& keys = bot.engine().keyboard();
    bot.waitUntil([&] { return keys.isOpen(); }, 2.0, "the keypad to open");
    keys.type(*memory.code);
    bot.say("typed " + *memory.code);
    bot.waitUntil([&] { return !keys.isOpen(); }, 3.0, "the keypad to take the code");
    // The safe's door turns open.
    bot.waitSeconds(2.0);
}

void unlockDoor5(Bot& bot, BotMemory& memory) {
    // On the hall's side of the door.
    eh::Vec3 door = bot.object("arstiuks5").position();
    bot.walkTo({door.x, door.y - 1.0f, door.z + 0.5f});
    bot.press("koikasjad", "Open");
    memory.door5Unlocked = true;
    bot.waitSeconds(0.5);
}

void escape(Bot& bot) {
    bot.walkInto("pogenemisuksparis", nullptr, "Open");
    bot.press("koikasjad", "Open");
    bot.hideFromDoctor = false;
    bot.say("opened the escape door");
}

void meetDoctor(Bot& bot) {
    bot.hideFromDoctor = false;
    double until = bot.engine().time() + 240.0;
    while (bot.engine().time() < until) {
        // Long enough between two plans to notice a door in the way.
        double replan = bot.engine().time() + 3.0;
        // In front of him, where he takes hold.
        eh::SceneObject& doctor = bot.object("doktor");
        bot.walkTo(doctor.position() + doctor.rotation() * eh::Vec3{0.0f, 0.0f, 0.8f}, 240.0,
                   [&] { return bot.engine().time() > replan; });
        // There already: he turns to the player in a moment.
        bot.waitSeconds(0.2);
    }
    bot.fail("the doctor has not caught me in 4 minutes");
}
