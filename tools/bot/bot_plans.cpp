// The bot's two plans for a day in the house.
#include "tools/bot/autoplay.h"
#include "tools/bot/bot.h"
#include "tools/bot/bot_actions.h"

namespace {

// True until knockSticksDown has set the flag. The axe step and the sticks step share this test,
// so the axe is fetched only while there are sticks to knock down.
bool sticksUp(const BotMemory& m) {
    return !m.sticksDown;
}
bool door5Locked(const BotMemory& m) {
    return !m.door5Unlocked;
}

}  // namespace

// Order matters: enterCode fails without the code readNote stores, and each takeItem needs the
// hands empty, because one button shows both "Take" and "Drop".
std::vector<BotStep> wayOutSteps() {
    return {
        {"takes the axe", sticksUp, [](Bot& b, BotMemory&) { takeItem(b, "axe"); }},
        {"knocks both sticks down", sticksUp, knockSticksDown},
        {"drops the axe", [](const BotMemory&) { return true; },
         [](Bot& b, BotMemory&) {
             if (b.hands().caption("asjadkatte") == "Drop") dropItem(b);
         }},
        {"reads the code on the note", [](const BotMemory& m) { return !m.code; }, readNote},
        {"enters the code at the safe", nullptr, enterCode},
        {"takes key voti1", door5Locked, [](Bot& b, BotMemory&) { takeItem(b, "voti1"); }},
        {"unlocks door 5 with it", door5Locked, unlockDoor5},
        {"drops key voti1", nullptr,
         [](Bot& b, BotMemory&) {
             // With door 5 already unlocked no key was fetched, and dropItem would wait for a
             // "Drop" that does not show.
             if (b.hands().caption("asjadkatte") == "Drop") dropItem(b);
         }},
        {"takes key voti from the safe", nullptr, [](Bot& b, BotMemory&) { takeItem(b, "voti"); }},
        {"opens the escape door", nullptr, [](Bot& b, BotMemory&) { escape(b); }},
    };
}

// Day 1 gives four steps, day 2 three, and any other day only the walk to the doctor.
std::vector<BotStep> lostRunSteps(int day) {
    std::vector<BotStep> steps;
    if (day == 1) {
        steps.push_back({"takes the axe", nullptr, [](Bot& b, BotMemory&) { takeItem(b, "axe"); }});
        steps.push_back({"knocks both sticks down", nullptr, knockSticksDown});
        steps.push_back({"reads the code on the note", nullptr, readNote});
    } else if (day == 2) {
        steps.push_back({"reads the note again: the code stays", nullptr, [](Bot& b, BotMemory& m) {
                             if (!m.code) b.fail("no code read yesterday");
                             // Copied first, since readNote overwrites the code in memory.
                             std::string before = *m.code;
                             readNote(b, m);
                             if (*m.code != before) b.fail("the note read " + before + " yesterday");
                         }});
        steps.push_back({"goes to the safe: the sticks are still down", nullptr, [](Bot& b, BotMemory&) {
                             if (!safeOffersKeypad(b)) b.fail("the safe offers no keypad: a stick is back");
                         }});
    }
    steps.push_back({"walks up to the doctor", nullptr, [](Bot& b, BotMemory& m) {
                         // Set before the call, because meetDoctor never returns: it ends in
                         // DayOver or, after 240 seconds, in a failure.
                         m.waitsForCatch = true;
                         meetDoctor(b);
                     }});
    return steps;
}
