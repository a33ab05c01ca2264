// The scenario's commands as a table: each verb with its usage and the handler that runs its lines.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/core/outcome.h"

class ScenarioLine;

struct ScenarioCommand {
    const char* verb;
    // Its forms, as a usage error and --help show them.
    const char* usage;
    // How many words may follow the verb.
    std::size_t least, most;
    void (*run)(ScenarioLine& line);
};

std::span<const ScenarioCommand> scenarioCommands();
// The command of that verb, or none.
const ScenarioCommand* scenarioCommand(const std::string& verb);
// Every command's usage, one a line.
std::string scenarioUsage();

// The handlers of the checking commands, in scenario_checks.cpp.
void printCommand(ScenarioLine& line);
void expectCommand(ScenarioLine& line);
// The comparison written from word `at` on (`QUERY == VALUE [~ TOLERANCE]` and the rest of expect's forms):
// whether it holds, and when not, what `expect` would say.
eh::Outcome comparison(ScenarioLine& line, std::size_t at);
