// Plays a scenario script against a headless game: one command a line, see docs/scenarios.md.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class Game;
namespace eh {
class FirstPersonController;
}

class ScenarioRunner {
public:
    ScenarioRunner(Game& game, double dt, std::ostream& out);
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
};

// Splits a line into words; a double-quoted string is one word, `#` outside quotes starts a comment.
// Throws std::invalid_argument for an unterminated string.
std::vector<std::string> scenarioWords(const std::string& line);
