// A small picture, a few pixels of the screen to each of its cells, of how near the solid boxes in view
// come. A model every one of whose cells is nearer is hidden and need not be drawn: a software renderer
// would otherwise rasterise every room behind the walls. No GL here.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace eh {

class OcclusionMap {
  public:
    static constexpr int kWidth = 256;

    // Starts a frame: nothing hides anything. `view_projection` is the frame's matrix with OpenGL's clip
    // space; the map has the picture's shape.
    void begin(const glm::mat4& view_projection, Vec3 eye, int picture_width, int picture_height);
    // An opaque box drawn with its back faces culled, as the renderer draws one. Only the faces turned to
    // the eye hide anything, and only where they lie beyond the near plane. A box with a side of no size or
    // of negative size (turned inside out, it shows its far faces) hides nothing.
    void addBox(Vec3 centre, Quat rotation, Vec3 size);
    // False only when the box is sure not to show: wholly outside the view, or behind what was added.
    bool mayBeSeen(Vec3 centre, Quat rotation, Vec3 size) const;

  private:
    struct Corner {
        float x, y;  // in cells
        float near;  // 1 / w: larger is nearer, and it runs straight across the screen
    };
    // Where a point in clip space, beyond the near plane, lands on the map.
    Corner onMap(const glm::vec4& clip) const;
    void fill(const Corner& a, const Corner& b, const Corner& c);

    glm::mat4 view_projection_{1.0f};
    Vec3 eye_{0.0f};
    int width_ = 0;
    int height_ = 0;
    // Per cell, how near an added face surely comes over all of it; 0 where none covers it.
    std::vector<float> nearest_;
};

}  // namespace eh
