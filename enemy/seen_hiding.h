// Where the doctor stands to wait when he has seen the player hide under a table, by table (1 to 4).
#pragma once

#include <array>

#include "platform/core/math.h"

inline const std::array<eh::Vec3, 4> kWaitingSpots{{
    {437.2f, 318.22f, 1014.665f},
    {432.705f, 318.265f, 1012.781f},
    {442.0f, 318.265f, 1019.613f},
    {441.267f, 315.43f, 1022.4f},
}};
