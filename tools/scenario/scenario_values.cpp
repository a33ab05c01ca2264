/*
 * Converts between a script's text and the game's numbers; what numberText and vecText write,
 * scenarioNumbers can split and read again.
 */
#include "tools/scenario/scenario_values.h"

#include <cmath>
#include <sstream>

#include "platform/core/number_text.h"

std::optional<double> scenarioNumber(const std::string& word) {
    auto d = eh::parseNumber(word);
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return d;
}

std::optional<std::vector<double>> scenarioNumbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<double> out;
    for (std::string w; in >> w;) {
        auto d = scenarioNumber(w);
        if (!d) return std::nullopt;
        out.push_back(*d);
    }
    // Blank text is not an empty list of numbers, so comparisons treat it as text.
    if (out.empty()) return std::nullopt;
    return out;
}

bool writtenAsInteger(const std::string& text) {
    return text.find_first_of(".eE") == std::string::npos;
}

// The game's own floats print as floats, so that a position near 1000 keeps its thousandths.
std::string numberText(double d) {
    // A float that survives the round trip prints with a float's digits: 0.1f gives 0.1, not
    // 0.10000000149011612.
    const auto f = static_cast<float>(d);
    return static_cast<double>(f) == d ? eh::shortestText(f) : eh::shortestText(d);
}

std::string vecText(eh::Vec3 v) {
    return numberText(v.x) + " " + numberText(v.y) + " " + numberText(v.z);
}
