// A point of the house as the checks name it in what they find: its place on the floor, x then z.
#pragma once

#include <cstdio>
#include <string>

#include "platform/core/math.h"

namespace plan {

inline std::string floorPoint(eh::Vec3 p) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", p.x, p.z);
    return buf;
}

}  // namespace plan
