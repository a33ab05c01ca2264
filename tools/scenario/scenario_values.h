// How a scenario reads numbers from its words and writes the game's numbers back as text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

// The word as a finite number, if it is one.
std::optional<double> scenarioNumber(const std::string& word);
// Every blank-separated word of the text as a number; none unless each one is.
std::optional<std::vector<double>> scenarioNumbers(const std::string& text);
// "5" rather than "5.0": such a number compares exactly.
bool writtenAsInteger(const std::string& text);
// The shortest text that reads back as the same number.
std::string numberText(double d);
std::string vecText(eh::Vec3 v);
