// The navigation's back end on the web: Recast and Detour from npm, driven through web/navigation.js, which
// keeps every Recast object. This side only hands numbers across.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "platform/nav/crowd.h"

namespace {

// The bodies are JavaScript, which clang-format would break (=== into == =).
// clang-format off
// Every view of the program's memory is taken inside the call: memory can grow between calls.
EM_JS(int, eh_nav_bake,
      (const float* vertices, int vertex_floats, const int* triangles, int triangle_ints, const float* config,
       int config_floats),
      {
          var nav = Module["ehNav"];
          if (!nav) return 0;
          var positions = HEAPF32.subarray(vertices >> 2, (vertices >> 2) + vertex_floats);
          var indices = HEAP32.subarray(triangles >> 2, (triangles >> 2) + triangle_ints);
          var c = Array.from(HEAPF32.subarray(config >> 2, (config >> 2) + config_floats));
          try {
              return nav.bake(positions, indices, c);
          } catch (e) {
              nav.error = "walk-mesh bake failed: " + e;
              return 0;
          }
      });
EM_JS(void, eh_nav_error, (char* out, int size), {
    var nav = Module["ehNav"];
    stringToUTF8(nav ? nav.error : "the walk mesh's library did not load", out, size);
});
EM_JS(void, eh_nav_reset, (), {
    if (Module["ehNav"]) Module["ehNav"].reset();
});
EM_JS(int, eh_nav_add_agent, (float x, float y, float z, const float* params), {
    var nav = Module["ehNav"];
    return nav.addAgent(nav.v(x, y, z), HEAPF32.subarray(params >> 2, (params >> 2) + 8));
});
EM_JS(void, eh_nav_set_params, (int index, const float* params), {
    var nav = Module["ehNav"];
    nav.agents[index].updateParameters(nav.params(HEAPF32.subarray(params >> 2, (params >> 2) + 8)));
});
EM_JS(void, eh_nav_remove_agent, (int index), {
    var nav = Module["ehNav"];
    nav.crowd.removeAgent(nav.agents[index]);
    delete nav.agents[index];
});
// Polygon references travel as doubles, which hold every one exactly.
EM_JS(int, eh_nav_request_target, (int index, double poly, float x, float y, float z), {
    return Module["ehNav"].crowd.raw.requestMoveTarget(index, poly, [ x, y, z ]) ? 1 : 0;
});
EM_JS(void, eh_nav_set_avoided, (double poly, int avoided), { Module["ehNav"].setAvoided(poly, avoided); });
EM_JS(void, eh_nav_reset_target, (int index), { Module["ehNav"].agents[index].resetMoveTarget(); });
EM_JS(void, eh_nav_halt, (int index), { Module["ehNav"].halt(index); });
EM_JS(void, eh_nav_update, (float dt), { Module["ehNav"].crowd.update(dt); });
// Writes three floats each at position, velocity and target; 1 while a target is being walked to.
EM_JS(int, eh_nav_agent_state, (int index, float* position, float* velocity, float* target), {
    var agent = Module["ehNav"].agents[index];
    var raw = Module["ehNav"].crowd.raw.getEditableAgent(index);
    var p = agent.position(), v = agent.velocity(), t = agent.target();
    HEAPF32.set([ p.x, p.y, p.z ], position >> 2);
    HEAPF32.set([ v.x, v.y, v.z ], velocity >> 2);
    HEAPF32.set([ t.x, t.y, t.z ], target >> 2);
    // DT_CROWDAGENT_TARGET_VALID
    return raw.get_targetState() == 2 ? 1 : 0;
});
// The polygon's reference, 0 for none, and its point at out.
EM_JS(double, eh_nav_nearest, (float x, float y, float z, float rx, float ry, float rz, float* out), {
    var nav = Module["ehNav"];
    if (!nav.query) return 0;
    var hit = nav.nearest(nav.v(x, y, z), nav.v(rx, ry, rz));
    if (!hit) return 0;
    HEAPF32.set([ hit.nearestPoint.x, hit.nearestPoint.y, hit.nearestPoint.z ], out >> 2);
    return hit.nearestRef;
});
// The path's corners, three floats each, in a buffer the caller frees; their count, or -1 without a path.
EM_JS(int, eh_nav_path,
      (double from, float fx, float fy, float fz, double to, float tx, float ty, float tz, int max_polys,
       float** out),
      {
          var nav = Module["ehNav"];
          if (!nav.query) return -1;
          var p = nav.path(from, nav.v(fx, fy, fz), to, nav.v(tx, ty, tz), max_polys);
          if (!p) return -1;
          var buf = _malloc(Math.max(p.length, 1) * 4);
          HEAPF32.set(p, buf >> 2);
          HEAP32[out >> 2] = buf;
          return p.length / 3;
      });
// The walk mesh's triangles, into buffers the caller frees: the vertex floats' count and the index count.
EM_JS(void, eh_nav_triangles, (float** vertices, int* vertex_floats, int** indices, int* index_count), {
    var nav = Module["ehNav"];
    var m = nav.mesh ? nav.triangles() : [ [], [] ];
    var v = _malloc(Math.max(m[0].length, 1) * 4), i = _malloc(Math.max(m[1].length, 1) * 4);
    HEAPF32.set(m[0], v >> 2);
    HEAP32.set(m[1], i >> 2);
    HEAP32[vertices >> 2] = v;
    HEAP32[vertex_floats >> 2] = m[0].length;
    HEAP32[indices >> 2] = i;
    HEAP32[index_count >> 2] = m[1].length;
});
// clang-format on

}  // namespace

namespace eh {
namespace {

// The order web/navigation.js reads an agent's parameters in.
std::array<float, 8> jsParams(const CrowdAgentParams& p) {
    return {p.radius,
            p.height,
            p.acceleration,
            p.max_speed,
            p.collision_query_range,
            p.path_optimization_range,
            p.separation_weight,
            static_cast<float>(kCrowdUpdateFlags)};
}

}  // namespace

struct Crowd::Impl {
    // What each crowd slot was last given: a script sets an agent's speed every frame, and handing Recast the
    // same numbers again costs a trip through JavaScript each time.
    std::array<CrowdAgentParams, kCrowdMaxAgents> sent_params{};
};

Crowd::Crowd() : impl_(std::make_unique<Impl>()) {}

// JavaScript keeps one walk mesh, the last one baked.
Crowd::~Crowd() {
    eh_nav_reset();
}

Outcome Crowd::bake(const BakePlan& plan, const std::vector<float>& vertices,
                    const std::vector<int>& triangles) {
    // In the order web/navigation.js reads them.
    const float config[] = {plan.cs,
                            plan.ch,
                            plan.slope,
                            static_cast<float>(plan.walkable_height),
                            static_cast<float>(plan.walkable_climb),
                            static_cast<float>(plan.walkable_radius),
                            static_cast<float>(plan.max_edge_len),
                            static_cast<float>(plan.tile_cells),
                            static_cast<float>(kMaxQueryNodes),
                            static_cast<float>(kCrowdMaxAgents),
                            plan.bmin.x,
                            plan.bmin.y,
                            plan.bmin.z,
                            plan.bmax.x,
                            plan.bmax.y,
                            plan.bmax.z,
                            plan.max_simplification_error,
                            static_cast<float>(plan.min_region_size),
                            static_cast<float>(plan.merge_region_size),
                            static_cast<float>(plan.max_verts_per_poly),
                            plan.detail_sample_cells,
                            plan.detail_sample_error,
                            kCrowdMaxAgentRadius};
    if (eh_nav_bake(vertices.data(), static_cast<int>(vertices.size()), triangles.data(),
                    static_cast<int>(triangles.size()), config, std::size(config)))
        return Outcome::ok();
    char error[256];
    eh_nav_error(error, sizeof error);
    return Outcome::failed(error);
}

std::optional<MeshHit> Crowd::nearest(Vec3 point, Vec3 reach) const {
    MeshHit hit;
    double poly = eh_nav_nearest(point.x, point.y, point.z, reach.x, reach.y, reach.z, &hit.point.x);
    if (poly == 0) return std::nullopt;
    hit.poly = static_cast<std::uint64_t>(poly);
    return hit;
}

void Crowd::setAvoided(std::uint64_t poly, bool avoided) {
    eh_nav_set_avoided(static_cast<double>(poly), avoided);
}

int Crowd::add(const MeshHit& at, const CrowdAgentParams& params) {
    auto js = jsParams(params);
    int index = eh_nav_add_agent(at.point.x, at.point.y, at.point.z, js.data());
    if (index >= 0) impl_->sent_params[static_cast<size_t>(index)] = params;
    return index;
}

void Crowd::remove(int index) {
    eh_nav_remove_agent(index);
}

void Crowd::setParams(int index, const CrowdAgentParams& params) {
    auto& sent = impl_->sent_params[static_cast<size_t>(index)];
    if (params == sent) return;
    eh_nav_set_params(index, jsParams(params).data());
    sent = params;
}

bool Crowd::requestTarget(int index, const MeshHit& to) {
    return eh_nav_request_target(index, static_cast<double>(to.poly), to.point.x, to.point.y, to.point.z) !=
           0;
}

void Crowd::resetTarget(int index) {
    eh_nav_reset_target(index);
}

void Crowd::halt(int index) {
    eh_nav_halt(index);
}

void Crowd::update(float dt) {
    eh_nav_update(dt);
}

CrowdAgentState Crowd::state(int index) const {
    CrowdAgentState s;
    s.walking_to_target = eh_nav_agent_state(index, &s.position.x, &s.velocity.x, &s.target.x) != 0;
    return s;
}

std::optional<std::vector<Vec3>> Crowd::path(const MeshHit& from, const MeshHit& to) const {
    float* corners = nullptr;
    int count = eh_nav_path(static_cast<double>(from.poly), from.point.x, from.point.y, from.point.z,
                            static_cast<double>(to.poly), to.point.x, to.point.y, to.point.z, kMaxPathPolys,
                            &corners);
    if (count < 0) return std::nullopt;
    std::vector<Vec3> path;
    path.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        path.push_back(Vec3{corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
    std::free(corners);
    return path;
}

WalkMeshInput Crowd::triangles() const {
    float* vertices = nullptr;
    int* indices = nullptr;
    int vertex_floats = 0, index_count = 0;
    eh_nav_triangles(&vertices, &vertex_floats, &indices, &index_count);
    WalkMeshInput out;
    for (int i = 0; i + 2 < vertex_floats; i += 3)
        out.vertices.push_back(Vec3{vertices[i], vertices[i + 1], vertices[i + 2]});
    out.triangles.assign(indices, indices + index_count - index_count % 3);
    std::free(vertices);
    std::free(indices);
    return out;
}

}  // namespace eh
