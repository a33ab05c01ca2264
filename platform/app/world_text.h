// Text labels that stand in the world rather than on a canvas: laid out as quads at their object's pose.
#pragma once

#include <vector>

#include "platform/render/world_letters.h"

struct ImFont;

namespace eh {

class Scene;
class SceneObject;
class TextLabel;

// Whether a label's object lies under no canvas, so that it is written in the world.
bool inWorld(const SceneObject& object);

// The height of a line's letters in world units for each point of a label's size, at scale 1: a note's
// size 2 gives letters 5 cm high, readable from standing height.
inline constexpr float kWorldTextUnit = 0.025f;

// Appends two triangles for each visible letter. The lines are centred on the object's position in its x-y
// plane and read left to right by someone looking along the object's forward; its scale stretches them.
void layoutWorldText(const TextLabel& label, const ImFont& font, std::vector<TextVertex>& out);

// Every shown label of the scene that stands in the world, laid out in the current ImGui context's font into
// `storage`, which the result points into. Nothing without a font.
WorldLetters worldLetters(const Scene& scene, std::vector<TextVertex>& storage);

}  // namespace eh
