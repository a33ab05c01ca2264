#include "platform/app/settings.h"

#include <ostream>
#include <string>

#include "platform/core/program_name.h"
#include "platform/store/store.h"

namespace eh {
namespace {

// Apart from the game's own keys, which never begin so.
constexpr const char* kLookSpeed = "settings.look_speed";
constexpr const char* kInvertLook = "settings.invert_look";
constexpr const char* kLeftHanded = "settings.left_handed";
constexpr const char* kVolume = "settings.volume";
constexpr const char* kPicture = "settings.picture";
constexpr const char* kVibration = "settings.vibration";
// 1 on, 0 off; missing while the player has not chosen.
constexpr const char* kCaptions = "settings.captions";
constexpr int kUnset = -1;

// The stored value of `key`, or `fallback` when it is missing or outside [lo, hi].
int readBetween(const Store& store, std::ostream& log, const char* key, int lo, int hi, int fallback) {
    int value = store.getInt(key, fallback);
    if (value >= lo && value <= hi) return value;
    log << programName() << ": the stored setting " << key << " is " << value << ", outside " << lo << " to "
        << hi << "; using the default\n";
    return fallback;
}

}  // namespace

Settings readSettings(const Store& store, std::ostream& log) {
    Settings s;
    s.look_speed =
        readBetween(store, log, kLookSpeed, Settings::kSlowestLook, Settings::kFastestLook, s.look_speed);
    s.invert_look = readBetween(store, log, kInvertLook, 0, 1, s.invert_look) == 1;
    s.left_handed = readBetween(store, log, kLeftHanded, 0, 1, s.left_handed) == 1;
    s.volume = readBetween(store, log, kVolume, 0, Settings::kLoudest, s.volume);
    s.picture = static_cast<Settings::Picture>(readBetween(
        store, log, kPicture, 0, static_cast<int>(Settings::Picture::kFull), static_cast<int>(s.picture)));
    s.vibration = readBetween(store, log, kVibration, 0, 1, s.vibration) == 1;
    if (int captions = readBetween(store, log, kCaptions, kUnset, 1, kUnset); captions != kUnset)
        s.captions = captions == 1;
    return s;
}

void keepSettings(Store& store, const Settings& s) {
    store.setInt(kLookSpeed, s.look_speed);
    store.setInt(kInvertLook, s.invert_look);
    store.setInt(kLeftHanded, s.left_handed);
    store.setInt(kVolume, s.volume);
    store.setInt(kPicture, static_cast<int>(s.picture));
    store.setInt(kVibration, s.vibration);
    store.setInt(kCaptions, s.captions ? static_cast<int>(*s.captions) : kUnset);
    store.flush();
}

}  // namespace eh
