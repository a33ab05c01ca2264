// Plays a scenario script against the game, one command a line: see docs/scenarios.md. Every frame is
// stepped through the driver: the bare engine headless, the window (which draws each one) with --window.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

class Game;
namespace eh {
class FrameDriver;
}

// The longest line a scenario may have: far beyond any command's.
inline constexpr std::size_t kMaxScenarioLine = 4096;

class ScenarioRunner {
  public:
    ScenarioRunner(Game& game, eh::FrameDriver& driver, std::ostream& out);
    // Runs every line; stops at the first failing expect or bad line. Returns the exit status: 0 when every
    // line ran, 1 after a failure, 2 when the script could not be read to its end or has a line longer than
    // kMaxScenarioLine. A byte-order mark at its start is skipped.
    int run(std::istream& script, const std::string& name);

  private:
    void runLine(const std::string& line);

    Game& game_;
    eh::FrameDriver& driver_;
    std::ostream& out_;
};

// Splits a line into words; a double-quoted string is one word, `#` outside quotes starts a comment.
// Throws std::invalid_argument for an unterminated string.
std::vector<std::string> scenarioWords(const std::string& line);
