// What the player sets on the settings page: how the view turns, which half of the screen walks, how loud
// and how sharp the game is, and whether it buzzes and shows captions. Kept in the store beside the game's
// values, under keys of their own.
#pragma once

#include <iosfwd>
#include <optional>

namespace eh {

class Store;

struct Settings {
    enum class Picture { kAutomatic, kLow, kFull };

    // The look's turn for a drag, a mouse move or a stick's tilt, in percent of the usual.
    static constexpr int kSlowestLook = 25, kFastestLook = 300, kLookStep = 25;
    // The whole mix, in percent; 0 is silence.
    static constexpr int kLoudest = 100, kVolumeStep = 10;

    int look_speed = 100;
    bool invert_look = false;
    // The walking stick on the right half, the look on the left.
    bool left_handed = false;
    int volume = kLoudest;
    Picture picture = Picture::kAutomatic;
    bool vibration = true;
    // Unset until the player chooses: on exactly when there is no sound output.
    std::optional<bool> captions;

    bool operator==(const Settings&) const = default;
};

// The settings in the store; a stored value out of its range is left at its default with one line on `log`.
Settings readSettings(const Store& store, std::ostream& log);
// Writes every setting and flushes the store.
void keepSettings(Store& store, const Settings& settings);

}  // namespace eh
