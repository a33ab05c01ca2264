// A sound clip as the sound output plays it, and the set of clips a game has, made by its own code.
#pragma once

#include <algorithm>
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

// A line that tells a player who cannot hear it what a clip sounds like.
struct ClipCaption {
    std::string_view clip, caption;
};

// The game's sounds: their names, the first heard first, and the maker that turns a name into samples. The
// maker must give the same samples for the same name, and something audible for a name not in the list.
struct ClipSet {
    std::vector<std::string_view> names;
    Clip (*make)(std::string_view name) = nullptr;
    // A clip not listed has no caption.
    std::vector<ClipCaption> captions;

    bool knows(std::string_view name) const {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Empty for a clip without one.
    std::string_view captionOf(std::string_view clip) const {
        auto it = std::find_if(captions.begin(), captions.end(),
                               [&](const ClipCaption& c) { return c.clip == clip; });
        return it == captions.end() ? std::string_view{} : it->caption;
    }
};

}  // namespace eh
