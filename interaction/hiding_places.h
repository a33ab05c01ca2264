// The places the player hides in: where the player is held while hidden and put when leaving.
#pragma once

#include <array>
#include <optional>

#include "platform/core/math.h"

struct HidingPlace {
    const char* volume;  // the trigger volume that offers it
    eh::Vec3 held;
    float heldYaw;
    eh::Vec3 exit;
    std::optional<float> exitYaw;  // the box and the cabinet keep the yaw the player has
};

inline const std::array<HidingPlace, 6> kHidingPlaces{{
    {"laud1", {436.87f, 318.177f, 1011.997f}, -180.0f, {437.108f, 319.137f, 1013.608f}, 0.0f},
    {"laud2", {432.197f, 318.177f, 1009.697f}, -180.0f, {432.196f, 319.138f, 1011.076f}, 0.0f},
    {"laud3", {444.124f, 318.177f, 1020.043f}, -270.0f, {443.159f, 319.138f, 1020.154f}, -90.0f},
    {"laud4", {441.312f, 315.358f, 1020.141f}, -180.0f, {441.4f, 316.172f, 1021.3f}, 0.0f},
    {"kast", {446.0f, 318.96f, 1023.87f}, -90.0f, {444.685f, 319.151f, 1023.75f}, std::nullopt},
    {"peitukappi", {435.488f, 318.36f, 1012.06f}, -85.0f, {434.298f, 319.151f, 1011.9f}, std::nullopt},
}};
