// The game's sound clips, made by code when they are first needed: no sound files ship with the game.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace eh {

inline constexpr int kClipRate = 22050;

// Mono 16-bit samples.
struct Clip {
    std::vector<std::int16_t> samples;
    int rate = kClipRate;
    double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

// The same name always gives the same samples. A name the game has no sound for gives a short soft click,
// so a misspelt clip is heard as something rather than nothing.
Clip synthesise(std::string_view name);

// Every clip the game has a sound for, the first heard first.
const std::vector<std::string_view>& clipNames();
bool isKnownClip(std::string_view name);

}  // namespace eh
