// What an object looks like: a primitive shape the size of the object's scale, of a material and colour.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace eh {

class Model : public Component {
  public:
    // box, cylinder, sphere, capsule, plane
    std::string shape = "box";
    // plaster, wallpaper, wood, tiles, metal, cloth, paper, concrete, glass
    std::string material = "plaster";
    std::vector<float> colour{0.8f, 0.8f, 0.8f};
};

// A lamp of the house: a point light with falloff over `range`.
class Light : public Component {
  public:
    std::vector<float> colour{1.0f, 0.85f, 0.6f};
    float intensity = 1.0f;
    float range = 6.0f;
    bool flicker = false;
};

}  // namespace eh
