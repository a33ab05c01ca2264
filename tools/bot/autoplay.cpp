#include "tools/bot/autoplay.h"

#include <ostream>
#include <utility>

#include "game/game.h"
#include "platform/engine/engine.h"
#include "platform/engine/stick_driver.h"
#include "tools/bot/bot.h"

namespace {

// Runs the way out may take before the bot gives up.
constexpr int kRuns = 3;

std::string scene(Bot& bot) {
    return bot.engine().scene().name();
}

void waitForScene(Bot& bot, const std::string& name, double limit) {
    bot.waitUntil([&] { return scene(bot) == name; }, limit, "the scene \"" + name + "\"");
    // Its first frame, which sets its texts.
    bot.frame();
}

void newGame(Bot& bot) {
    waitForScene(bot, "avastseeen", 10.0);
    bot.say("the menu: presses " + bot.hands().caption("mangu"));
    bot.press("mangu", "START");
    bot.press("mangu", "PLAY", 2.0);
    bot.say("presses PLAY");
}

// The day card; false once it reads "Game Over".
bool dayCard(Bot& bot, BotMemory& memory) {
    waitForScene(bot, "surnud", 10.0);
    std::string card = bot.text("paevatext");
    bot.say("the day card reads \"" + card + "\"");
    ++memory.day;
    std::string expected = memory.day <= 3 ? "Day  " + std::to_string(memory.day) : "Game Over";
    if (card != expected) bot.fail("the day card should read \"" + expected + "\"");
    return memory.day <= 3;
}

void enterHouse(Bot& bot) {
    waitForScene(bot, "mainscene", 6.0);
    // Before the doctor can open a door: the doorways are taken from the shut leaves.
    bot.enterHouse();
    bot.say("in the house, held back");
    bot.waitUntil([&] { return eh::shownTwinStick(bot.engine().scene()) != nullptr; }, 11.0,
                  "the stick to show");
    bot.say("the stick shows: the day starts");
}

void playDay(Bot& bot, BotMemory& memory, const std::vector<BotStep>& steps) {
    for (const BotStep& step : steps) {
        if (step.needed && !step.needed(memory)) continue;
        bot.say("day " + std::to_string(memory.day) + ": " + step.what);
        step.act(bot, memory);
    }
}

void tally(Bot& bot) {
    waitForScene(bot, "onnitlused", 15.0);
    bot.say("the tally reads \"" + bot.text("pogenmistekst") + "\"");
    waitForScene(bot, "avastseeen", 8.0);
    bot.say("back at the menu");
}

// One run from the menu: true when it ended in the escape (the way out) or in "Game Over" (the lost run).
bool playRun(Bot& bot, AutoplayPlan plan) {
    BotMemory memory;
    newGame(bot);
    while (dayCard(bot, memory)) {
        enterHouse(bot);
        try {
            playDay(bot, memory, plan == AutoplayPlan::wayOut ? wayOutSteps() : lostRunSteps(memory.day));
        } catch (const DayOver&) {
            bot.say("caught: the day is over");
            if (plan == AutoplayPlan::lostRun && !std::exchange(memory.waitsForCatch, false))
                bot.fail("caught before the day's steps were done");
            continue;
        }
        if (plan == AutoplayPlan::lostRun) bot.fail("the day ended without a catch");
        tally(bot);
        return true;
    }
    waitForScene(bot, "avastseeen", 7.0);
    bot.say("back at the menu");
    return plan == AutoplayPlan::lostRun;
}

}  // namespace

int autoplay(Game& game, AutoplayPlan plan, double dt, std::ostream& log) {
    Bot bot(game.engine(), dt, log);
    try {
        bot.say("starts at the " + scene(bot));
        // A lost run is played again from the menu, as a player would.
        for (int run = 1; run <= kRuns; ++run) {
            if (playRun(bot, plan)) return 0;
            bot.say("the run is lost: plays again");
        }
        bot.fail("lost " + std::to_string(kRuns) + " runs");
    } catch (const BotFailure& f) {
        bot.say("autoplay failed: " + f.message);
        return 1;
    } catch (const DayOver&) {
        bot.say("autoplay failed: caught outside the house's steps");
        return 1;
    }
}
