// One line of a scenario as its command's handler sees it: its words, the game and the driver that steps it,
// and the checks every handler makes on its words. A failed check throws ScenarioFailure, which ends the run
// at this line with the message.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/math.h"

class Game;
namespace eh {
class Component;
struct ComponentType;
class Engine;
class FrameDriver;
class SceneObject;
}  // namespace eh

struct ScenarioCommand;

struct ScenarioFailure {
    std::string message;
};

// The longest a line may step the game; a longer one is surely a typing error, and would run for ever.
inline constexpr double kGameDay = 24.0 * 60.0 * 60.0;

class ScenarioLine {
  public:
    ScenarioLine(const std::vector<std::string>& words, const ScenarioCommand& command, Game& game,
                 eh::FrameDriver& driver, std::ostream& out)
        : words_(words), command_(command), game_(game), driver_(driver), out_(out) {}

    const std::vector<std::string>& words() const { return words_; }
    const std::string& operator[](std::size_t i) const { return words_.at(i); }
    std::size_t size() const { return words_.size(); }
    Game& game() const { return game_; }
    eh::FrameDriver& driver() const { return driver_; }
    eh::Engine& engine() const;
    std::ostream& out() const { return out_; }

    [[noreturn]] void fail(const std::string& message) const;
    // Fails with the command's usage.
    [[noreturn]] void usage() const;

    // The first object of that name in the scene, or the object at a path such as `Canvas/mangu`; none, or
    // with object() a failure, when there is no such object.
    eh::SceneObject* find(const std::string& name) const;
    eh::SceneObject& object(const std::string& name) const;
    // A position's coordinate or an angle, within the scene loader's bound on its numbers.
    float coordinate(const std::string& word) const;
    // The three coordinates from word `first` on.
    eh::Vec3 point(std::size_t first) const;
    // A whole number from 0 to 1e15; `what` names it in the message.
    long wholeNumber(const std::string& word, const std::string& what) const;
    // A count of frames, or seconds, that steps no more than a game day.
    long frameCount(const std::string& word) const;
    double seconds(const std::string& word) const;

    // A query's value as a scenario compares and prints it (scenario_query.cpp).
    std::string query(const std::string& query) const;

  private:
    const std::vector<std::string>& words_;
    const ScenarioCommand& command_;
    Game& game_;
    eh::FrameDriver& driver_;
    std::ostream& out_;
};

// The component of exactly that type on the object, if any.
eh::Component* componentOf(const eh::SceneObject& object, const eh::ComponentType& type);
// "a.b.c" as {"a", "b", "c"}.
std::vector<std::string> dottedParts(const std::string& name);
