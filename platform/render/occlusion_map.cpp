#include "platform/render/occlusion_map.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eh {

namespace {

using Clip = glm::vec4;

std::array<Vec3, 8> boxCorners(Vec3 centre, Quat rotation, Vec3 size) {
    std::array<Vec3, 8> corners;
    Vec3 half = 0.5f * glm::abs(size);
    for (int i = 0; i < 8; ++i) {
        Vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        corners[i] = centre + rotation * (sign * half);
    }
    return corners;
}

// In OpenGL's clip space a point is beyond the near plane where z + w >= 0.
float beyondNear(const Clip& p) {
    return p.z + p.w;
}

// The part of a convex polygon beyond the near plane; at most one corner more than it had.
int clipToNear(const std::array<Clip, 4>& in, std::array<Clip, 5>& out) {
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const Clip& a = in[i];
        const Clip& b = in[(i + 1) % 4];
        float da = beyondNear(a);
        float db = beyondNear(b);
        if (da >= 0.0f) out[n++] = a;
        if ((da >= 0.0f) != (db >= 0.0f)) out[n++] = a + (b - a) * (da / (da - db));
    }
    return n;
}

// A cell index in [-1, cells], safe to cast whatever the coordinate.
int clampedCell(double v, int cells) {
    return static_cast<int>(std::clamp(v, -1.0, static_cast<double>(cells)));
}

}  // namespace

void OcclusionMap::begin(const glm::mat4& view_projection, Vec3 eye, int picture_width, int picture_height) {
    view_projection_ = view_projection;
    eye_ = eye;
    width_ = kWidth;
    float aspect = picture_width > 0 && picture_height > 0
                       ? static_cast<float>(picture_height) / static_cast<float>(picture_width)
                       : 1.0f;
    height_ = std::clamp(static_cast<int>(std::lround(kWidth * aspect)), 1, 4 * kWidth);
    nearest_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0.0f);
}

void OcclusionMap::addBox(Vec3 centre, Quat rotation, Vec3 size) {
    if (nearest_.empty() || !(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) return;
    auto corners = boxCorners(centre, rotation, size);
    // Each face as four corner indices in order round it, with its axis and side.
    static constexpr std::array<std::array<int, 4>, 6> kFaces{{
        {0, 2, 6, 4},
        {1, 3, 7, 5},  // -x, +x
        {0, 1, 5, 4},
        {2, 3, 7, 6},  // -y, +y
        {0, 1, 3, 2},
        {4, 5, 7, 6},  // -z, +z
    }};
    for (int f = 0; f < 6; ++f) {
        Vec3 axis{0.0f};
        axis[f / 2] = (f % 2) ? 1.0f : -1.0f;
        Vec3 outwards = rotation * axis;
        Vec3 face_centre = centre + outwards * (0.5f * size[f / 2]);
        if (glm::dot(outwards, eye_ - face_centre) <= 0.0f) continue;
        std::array<Clip, 4> quad;
        for (int i = 0; i < 4; ++i) quad[i] = view_projection_ * glm::vec4(corners[kFaces[f][i]], 1.0f);
        std::array<Clip, 5> kept;
        int n = clipToNear(quad, kept);
        if (n < 3) continue;
        std::array<Corner, 5> on_map;
        for (int i = 0; i < n; ++i) on_map[i] = onMap(kept[i]);
        for (int i = 1; i + 1 < n; ++i) fill(on_map[0], on_map[i], on_map[i + 1]);
    }
}

OcclusionMap::Corner OcclusionMap::onMap(const glm::vec4& clip) const {
    float inv_w = 1.0f / clip.w;
    return {(clip.x * inv_w * 0.5f + 0.5f) * static_cast<float>(width_),
            (clip.y * inv_w * 0.5f + 0.5f) * static_cast<float>(height_), inv_w};
}

void OcclusionMap::fill(const Corner& a, const Corner& b0, const Corner& c0) {
    // Doubles: a face cut at the near plane can reach far off the map, where floats would blur its edges.
    double area = (double(b0.x) - a.x) * (double(c0.y) - a.y) - (double(b0.y) - a.y) * (double(c0.x) - a.x);
    if (!std::isfinite(area) || std::abs(area) < 1e-9) return;
    const Corner& b = area > 0.0 ? b0 : c0;
    const Corner& c = area > 0.0 ? c0 : b0;
    area = std::abs(area);
    // How nearness changes across the map, and so how much less near a face may be anywhere in a cell than
    // at its middle.
    double dx =
        ((double(b.near) - a.near) * (double(c.y) - a.y) - (double(c.near) - a.near) * (double(b.y) - a.y)) /
        area;
    double dy =
        ((double(c.near) - a.near) * (double(b.x) - a.x) - (double(b.near) - a.near) * (double(c.x) - a.x)) /
        area;
    double spread = 0.5 * (std::abs(dx) + std::abs(dy));

    // Cells whose middle lies in the triangle.
    double low_x = std::min({a.x, b.x, c.x}), high_x = std::max({a.x, b.x, c.x});
    double low_y = std::min({a.y, b.y, c.y}), high_y = std::max({a.y, b.y, c.y});
    int x0 = std::max(clampedCell(std::ceil(low_x - 0.5), width_), 0);
    int x1 = std::min(clampedCell(std::floor(high_x - 0.5), width_), width_ - 1);
    int y0 = std::max(clampedCell(std::ceil(low_y - 0.5), height_), 0);
    int y1 = std::min(clampedCell(std::floor(high_y - 0.5), height_), height_ - 1);
    auto edge = [](const Corner& p, const Corner& q, double x, double y) {
        return (double(q.x) - p.x) * (y - p.y) - (double(q.y) - p.y) * (x - p.x);
    };
    auto inside = [&](double mx, double my) {
        return edge(a, b, mx, my) >= 0.0 && edge(b, c, mx, my) >= 0.0 && edge(c, a, mx, my) >= 0.0;
    };
    const std::array<std::array<const Corner*, 2>, 3> edges{{{&a, &b}, {&b, &c}, {&c, &a}}};
    for (int y = y0; y <= y1; ++y) {
        double my = y + 0.5;
        // The cells of this row between the edges, worked out from where each edge crosses the row. Only the
        // cells next to a crossing are tested one by one, so that rounding there cannot let a face cover a
        // cell it misses.
        double low = x0, high = x1;
        bool none = false, test_all = false;
        for (const auto& [p, q] : edges) {
            double across = double(q->y) - p->y;
            double at = (double(q->x) - p->x) * (my - p->y);
            if (across == 0.0) {
                none = none || at < 0.0;
                continue;
            }
            double crossing = p->x + at / across - 0.5;
            test_all = test_all || !std::isfinite(crossing);
            if (across > 0.0)
                high = std::min(high, std::floor(crossing));
            else
                low = std::max(low, std::ceil(crossing));
        }
        if (none || (!test_all && low > high + 2.0)) continue;
        int from = test_all ? x0 : std::max(x0, clampedCell(low, width_) - 1);
        int to = test_all ? x1 : std::min(x1, clampedCell(high, width_) + 1);
        float* row = &nearest_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
        double row_near = a.near + dy * (my - a.y) - spread - dx * a.x;
        for (int x = from; x <= to; ++x) {
            double mx = x + 0.5;
            bool surely_inside = !test_all && x > from + 1 && x < to - 1;
            if (!surely_inside && !inside(mx, my)) continue;
            row[x] = std::max(row[x], static_cast<float>(row_near + dx * mx));
        }
    }
}

bool OcclusionMap::mayBeSeen(Vec3 centre, Quat rotation, Vec3 size) const {
    if (nearest_.empty()) return true;
    auto corners = boxCorners(centre, rotation, size);
    std::array<Clip, 8> clip;
    for (int i = 0; i < 8; ++i) clip[i] = view_projection_ * glm::vec4(corners[i], 1.0f);
    // Wholly beyond one side of the view.
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f})
            if (std::all_of(clip.begin(), clip.end(), [&](const Clip& p) { return side * p[axis] > p.w; }))
                return false;
    // Reaching past the near plane, its outline on the map cannot be told: it may show.
    if (std::any_of(clip.begin(), clip.end(),
                    [](const Clip& p) { return beyondNear(p) < 0.0f || p.w <= 0.0f; }))
        return true;
    float low_x = 1e30f, high_x = -1e30f, low_y = 1e30f, high_y = -1e30f, nearest = 0.0f;
    for (const Clip& p : clip) {
        Corner c = onMap(p);
        low_x = std::min(low_x, c.x);
        high_x = std::max(high_x, c.x);
        low_y = std::min(low_y, c.y);
        high_y = std::max(high_y, c.y);
        nearest = std::max(nearest, c.near);
    }
    if (!std::isfinite(low_x + high_x + low_y + high_y)) return true;
    int x0 = std::max(clampedCell(std::floor(low_x), width_), 0);
    int x1 = std::min(clampedCell(std::floor(high_x), width_), width_ - 1);
    int y0 = std::max(clampedCell(std::floor(low_y), height_), 0);
    int y1 = std::min(clampedCell(std::floor(high_y), height_), height_ - 1);
    if (x0 > x1 || y0 > y1) return false;
    // A hair of margin, so that a face is never hidden by itself.
    float needed = nearest * 1.0001f;
    for (int y = y0; y <= y1; ++y) {
        const float* row = &nearest_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
        for (int x = x0; x <= x1; ++x)
            if (row[x] <= needed) return true;
    }
    return false;
}

}  // namespace eh
