#include "platform/render/meshes.h"

#include <cmath>
#include <numbers>

namespace eh {

namespace {

class Builder {
  public:
    std::uint16_t vertex(Vec3 p, Vec3 n, float end = 0.0f) {
        mesh_.vertices.push_back({{p.x, p.y, p.z, end}, {n.x, n.y, n.z}});
        return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
    }
    // Winds the triangle outwards whatever order it is given in, judged by its vertices' normals.
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        Vec3 pa = at(a), pb = at(b), pc = at(c);
        Vec3 face = glm::cross(pb - pa, pc - pa);
        // Drops triangles of almost no area. At a sphere's poles a whole ring falls on one point,
        // so each quad there keeps just one of its two triangles.
        if (glm::dot(face, face) < 1e-14f) return;
        Vec3 n = normal(a) + normal(b) + normal(c);
        // Swapping two corners reverses the winding, which turns the face to the side its normals
        // point to.
        if (glm::dot(face, n) < 0.0f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // The corners must follow the outline, in either direction, because the quad is split along a
    // to c.
    void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    std::size_t size() const { return mesh_.vertices.size(); }
    Mesh take() { return std::move(mesh_); }

  private:
    // Where the vertex lies once a capsule's ends are pulled apart, so its middle band is not flat.
    Vec3 at(std::uint16_t i) const {
        auto& p = mesh_.vertices[i].position;
        // Both copies of a capsule's equator are stored at y = 0; here they count as +0.5 and
        // -0.5, or triangle() would drop the band between them as empty.
        return {p[0], p[1] + 0.5f * p[3], p[2]};
    }
    Vec3 normal(std::uint16_t i) const {
        auto& n = mesh_.vertices[i].normal;
        return {n[0], n[1], n[2]};
    }
    Mesh mesh_;
};

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A face of `cells_u` by `cells_v` quads around `centre`, spanning centre +- u and +- v.
void grid(Builder& b, Vec3 centre, Vec3 n, Vec3 u, Vec3 v, int cells_u, int cells_v) {
    // Taken before any vertex is added, so that the indices stay right when the builder already
    // holds other faces.
    auto first = static_cast<std::uint16_t>(b.size());
    for (int j = 0; j <= cells_v; ++j)
        for (int i = 0; i <= cells_u; ++i) {
            // Runs from -1 to 1: with 4 cells, i = 1 gives -0.5. The cell counts must be at least
            // 1, as they are divisors.
            float s = 2.0f * static_cast<float>(i) / static_cast<float>(cells_u) - 1.0f;
            float t = 2.0f * static_cast<float>(j) / static_cast<float>(cells_v) - 1.0f;
            b.vertex(centre + s * u + t * v, n);
        }
    auto at = [&](int i, int j) { return static_cast<std::uint16_t>(first + j * (cells_u + 1) + i); };
    for (int j = 0; j < cells_v; ++j)
        for (int i = 0; i < cells_u; ++i) b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
}

Mesh box(std::array<int, 3> cells) {
    Builder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n{0.0f}, u{0.0f}, v{0.0f};
            n[axis] = side;
            // The other two axes in cyclic order, so each direction gets its own cell count: for
            // y, u runs along z and v along x.
            int a = (axis + 1) % 3, c = (axis + 2) % 3;
            u[a] = 0.5f;
            v[c] = 0.5f;
            grid(b, n * 0.5f, n, u, v, cells[a], cells[c]);
        }
    }
    return b.take();
}

Mesh cylinder() {
    constexpr int kSides = 24;
    Builder b;
    for (int i = 0; i < kSides; ++i) {
        float a0 = kTau * i / kSides, a1 = kTau * (i + 1) / kSides;
        Vec3 n0{std::cos(a0), 0.0f, std::sin(a0)}, n1{std::cos(a1), 0.0f, std::sin(a1)};
        Vec3 up{0.0f, 0.5f, 0.0f};
        b.quad(b.vertex(n0 * 0.5f - up, n0), b.vertex(n1 * 0.5f - up, n1), b.vertex(n1 * 0.5f + up, n1),
               b.vertex(n0 * 0.5f + up, n0));
    }
    // The ends get vertices of their own, since their normals point straight up or down while
    // those of the side point outwards; sharing them would round off the rim.
    for (float side : {-1.0f, 1.0f}) {
        Vec3 n{0.0f, side, 0.0f};
        std::uint16_t centre = b.vertex(n * 0.5f, n);
        for (int i = 0; i < kSides; ++i) {
            float a0 = kTau * i / kSides, a1 = kTau * (i + 1) / kSides;
            b.triangle(centre, b.vertex({0.5f * std::cos(a0), 0.5f * side, 0.5f * std::sin(a0)}, n),
                       b.vertex({0.5f * std::cos(a1), 0.5f * side, 0.5f * std::sin(a1)}, n));
        }
    }
    return b.take();
}

// A sphere of rings from the top pole down; a capsule repeats the equator, once for each end, so that the
// band between the two copies becomes its straight middle.
Mesh sphere(bool capsule) {
    constexpr int kSlices = 24;
    constexpr int kStacks = 16;
    struct Ring {
        float latitude;
        float end;
    };
    std::vector<Ring> rings;
    for (int i = 0; i <= kStacks; ++i) {
        float lat = std::numbers::pi_v<float> * (0.5f - static_cast<float>(i) / kStacks);
        if (!capsule) {
            rings.push_back({lat, 0.0f});
        } else {
            // At i = 8 both conditions hold, so the equator goes in twice, top copy first, making
            // 18 rings instead of 17.
            if (i <= kStacks / 2) rings.push_back({lat, 1.0f});
            if (i >= kStacks / 2) rings.push_back({lat, -1.0f});
        }
    }
    Builder b;
    std::vector<std::uint16_t> previous;
    for (auto& ring : rings) {
        std::vector<std::uint16_t> current;
        // The last column repeats the first at a full turn, so each ring has 25 vertices and the
        // quads need no wrap-around.
        for (int j = 0; j <= kSlices; ++j) {
            float lon = kTau * j / kSlices;
            Vec3 n{std::cos(ring.latitude) * std::cos(lon), std::sin(ring.latitude),
                   std::cos(ring.latitude) * std::sin(lon)};
            current.push_back(b.vertex(n * 0.5f, n, ring.end));
        }
        if (!previous.empty())
            for (int j = 0; j < kSlices; ++j)
                b.quad(previous[j], previous[j + 1], current[j + 1], current[j]);
        previous = std::move(current);
    }
    return b.take();
}

// Both faces, so a plane shows from below too.
Mesh plane(std::array<int, 3> cells) {
    Builder b;
    // The two grids coincide but have opposite normals, so they are wound opposite ways and
    // back-face culling leaves one visible from each side.
    for (float side : {1.0f, -1.0f})
        grid(b, Vec3{0.0f}, {0.0f, side, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f}, cells[0], cells[2]);
    return b.take();
}

}  // namespace

Mesh unitMesh(Shape shape, std::array<int, 3> cells) {
    switch (shape) {
        case Shape::kBox:
            return box(cells);
        case Shape::kCylinder:
            return cylinder();
        case Shape::kSphere:
            return sphere(false);
        case Shape::kCapsule:
            return sphere(true);
        case Shape::kPlane:
            return plane(cells);
    }
    // Reached only by a value that matches no case above, which is drawn as a box.
    return box(cells);
}

}  // namespace eh
