// The play-through bot: from program start it plays as a player would, through the splash, the menu, the day
// cards and the house, and logs what it does. With the way out it escapes; with the lost run it lets the
// doctor catch it on every day and checks what the next days carry over.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class Bot;
class Game;

// What the bot has seen and done so far in the run, as a player remembers it.
struct BotMemory {
    int day = 0;
    std::optional<std::string> code;
    bool sticksDown = false;
    bool door5Unlocked = false;
    // The bot has gone to meet the doctor today.
    bool waitsForCatch = false;
};

// One thing to do in the house; skipped when `needed` says it is done already.
struct BotStep {
    std::string what;
    std::function<bool(const BotMemory&)> needed;
    std::function<void(Bot&, BotMemory&)> act;
};

enum class AutoplayPlan { wayOut, lostRun };

// The steps of one day in the house under a plan.
std::vector<BotStep> wayOutSteps();
std::vector<BotStep> lostRunSteps(int day);

// Plays from the first scene to the menu after the tally screen (the way out) or after "Game Over" (the lost
// run). Returns the exit status: 0 when the run went as planned, else 1 with what went wrong in the log.
int autoplay(Game& game, AutoplayPlan plan, double dt, std::ostream& log);
