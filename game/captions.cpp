/*
 * Pairs clip names with caption lines in a table built on the first call and shared by later ones.
 */
#include "game/captions.h"

namespace eh {

const std::vector<ClipCaption>& clipCaptions() {
    static constexpr std::string_view kDoor = "A door creaks";
    static constexpr std::string_view kSteps = "Footsteps squeak nearby";
    static constexpr std::string_view kFall = "Something falls to the floor";
    // The names have to match those in game/sounds.cpp; the soft click played for an unknown name
    // has no line here.
    static const std::vector<ClipCaption> captions{
        {"chime", "A bell chimes"},
        {"door_creak", kDoor},
        {"door_creak2", kDoor},
        {"door_creak3", kDoor},
        {"door_creak4", kDoor},
        {"door_creak5", kDoor},
        {"squeak", kSteps},
        {"squeak1", kSteps},
        {"squeak2", kSteps},
        {"heartbeat", "Your heart pounds"},
        {"hit", "A heavy blow"},
        {"clink", kFall},
        {"thud", kFall},
        {"stick_fall", kFall},
        {"unlock", "A lock clicks open"},
    };
    return captions;
}

}  // namespace eh
