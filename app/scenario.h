// Plays a scenario script against a headless game: one command a line, see docs/scenarios.md.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/engine.h"

class Game;
namespace eh {
class Engine;
class FirstPersonController;
}

// What a scenario steps frames on. Headless it is the bare engine; in a window each frame is also drawn, and
// the window takes input and screenshots. The window's commands return what went wrong, empty when done.
class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;
    virtual void frame(eh::Engine& engine, double dt) { engine.frame(dt); }
    virtual std::string screenshot(eh::Engine& engine, const std::string& file);
    // `key`, `touch` and `click` lines, as the player's own keys, fingers and mouse.
    virtual std::string input(const std::vector<std::string>& words);
};

class ScenarioRunner {
public:
    // Without a host the scenario runs headless.
    ScenarioRunner(Game& game, double dt, std::ostream& out, ScenarioHost* host = nullptr);
    // Runs every line; stops at the first failing expect or bad line. Returns the exit status: 0 or 1.
    int run(std::istream& script, const std::string& name);

    // A query's value as a scenario compares and prints it.
    std::string query(const std::string& query);

private:
    struct Failure {
        std::string message;
    };
    void command(const std::vector<std::string>& words);
    void stepFrames(long frames);
    void waitSeconds(double seconds);
    eh::FirstPersonController* controller();
    [[noreturn]] void fail(const std::string& message) const;

    Game& game_;
    double dt_;
    std::ostream& out_;
    ScenarioHost headless_;
    ScenarioHost& host_;
};

// Splits a line into words; a double-quoted string is one word, `#` outside quotes starts a comment.
// Throws std::invalid_argument for an unterminated string.
std::vector<std::string> scenarioWords(const std::string& line);
