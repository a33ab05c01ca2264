// The walk mesh and the crowd on the web: Recast and Detour from npm, driven through web/navigation.js. The
// C++ side keeps the agents' bookkeeping, as the desktop's back end does; JavaScript keeps Recast's objects.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/nav/bake_plan.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation.h"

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
              // Zero means the bake failed; Navigation::bake then asks eh_nav_error for the
              // reason.
              return nav.bake(positions, indices, c);
          } catch (e) {
              // A throw from the library becomes a stored message and a 0, so Navigation::bake
              // handles it like an ordinary failed bake.
              nav.error = "walk-mesh bake failed: " + e;
              return 0;
          }
      });
// Works without the library too, which is the one failure that has no stored message. stringToUTF8
// cuts the text to `size` bytes, terminator included, so a long message arrives shortened.
EM_JS(void, eh_nav_error, (char* out, int size), {
    var nav = Module["ehNav"];
    stringToUTF8(nav ? nav.error : "the walk mesh's library did not load", out, size);
});
EM_JS(void, eh_nav_reset, (), {
    if (Module["ehNav"]) Module["ehNav"].reset();
});
// Does not check for a missing ehNav: Impl calls this only while `baked` is set, and that takes a
// successful bake through the same object. `params` must point at the eight floats Impl::params
// builds.
EM_JS(int, eh_nav_add_agent, (float x, float y, float z, float rx, float ry, float rz, const float* params), {
    var nav = Module["ehNav"];
    return nav.addAgent(nav.v(x, y, z), nav.v(rx, ry, rz), HEAPF32.subarray(params >> 2, (params >> 2) + 8));
});
EM_JS(void, eh_nav_set_params, (int index, const float* params), {
    var nav = Module["ehNav"];
    nav.agents[index].updateParameters(nav.params(HEAPF32.subarray(params >> 2, (params >> 2) + 8)));
});
// The crowd needs the agent object to remove it, so the entry in nav.agents is deleted only
// afterwards.
EM_JS(void, eh_nav_remove_agent, (int index), {
    var nav = Module["ehNav"];
    nav.crowd.removeAgent(nav.agents[index]);
    delete nav.agents[index];
});
EM_JS(int, eh_nav_request_target, (int index, float x, float y, float z, float rx, float ry, float rz), {
    var nav = Module["ehNav"];
    return nav.requestTarget(index, nav.v(x, y, z), nav.v(rx, ry, rz));
});
EM_JS(void, eh_nav_reset_target, (int index), { Module["ehNav"].agents[index].resetMoveTarget(); });
EM_JS(void, eh_nav_halt, (int index), { Module["ehNav"].halt(index); });
EM_JS(void, eh_nav_update, (float dt), { Module["ehNav"].crowd.update(dt); });
// out: position, velocity, target, then 1 while a target is being walked to.
EM_JS(void, eh_nav_agent_state, (int index, float* out), {
    var agent = Module["ehNav"].agents[index];
    var raw = Module["ehNav"].crowd.raw.getEditableAgent(index);
    var p = agent.position(), v = agent.velocity(), t = agent.target();
    // DT_CROWDAGENT_TARGET_VALID
    HEAPF32.set([ p.x, p.y, p.z, v.x, v.y, v.z, t.x, t.y, t.z, raw.get_targetState() == 2 ? 1 : 0 ],
                out >> 2);
});
// `out` is written only when 1 is returned, so callers must test the result before reading it.
EM_JS(int, eh_nav_nearest, (float x, float y, float z, float rx, float ry, float rz, float* out), {
    var nav = Module["ehNav"];
    if (!nav.query) return 0;
    var hit = nav.nearest(nav.v(x, y, z), nav.v(rx, ry, rz));
    if (!hit) return 0;
    HEAPF32.set([ hit.nearestPoint.x, hit.nearestPoint.y, hit.nearestPoint.z ], out >> 2);
    return 1;
});
// The path's corners, three floats each, in a buffer the caller frees; their count, or -1 without a path. It
// keeps off the polygons under the `avoid_count` points at `avoid`.
EM_JS(int, eh_nav_path,
      (float fx, float fy, float fz, float tx, float ty, float tz, float rx, float ry, float rz,
       const float* avoid, int avoid_count, int max_polys, float** out),
      {
          var nav = Module["ehNav"];
          if (!nav.query) return -1;
          var keepOff = Array.from(HEAPF32.subarray(avoid >> 2, (avoid >> 2) + 3 * avoid_count));
          var p = nav.path(nav.v(fx, fy, fz), nav.v(tx, ty, tz), nav.v(rx, ry, rz), max_polys, keepOff);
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

// As the desktop's back end: how far off the mesh a point still counts, and the crowd's limits.
constexpr Vec3 kReach{0.5f, 1.5f, 0.5f};
// Twice as wide as the box would be at 1.5 to each side: a destination up to three units sideways
// from the mesh can still become a target, while the vertical reach stays that of kReach.
constexpr Vec3 kDestinationReach{3.0f, 1.5f, 3.0f};
// Sizes sent_params and is also the crowd limit handed to the bake. The two must stay equal,
// because crowd indices are used directly as indices into sent_params.
constexpr int kMaxAgents = 64;
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxPathPolys = 1024;
// An object further than this from where the last step left it counts as moved by a script;
// smaller differences are taken for rounding.
constexpr float kWarpDistance = 1e-4f;
// At or below this horizontal speed turn() keeps the heading, since the direction of a nearly zero
// velocity jumps about.
constexpr float kTurnSpeedThreshold = 0.05f;
constexpr int kTileCells = 64;
// DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION
constexpr float kUpdateFlags = 1 | 8 | 16 | 4;

float horizontalLength(Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

struct Navigation::Impl {
    // Mesh space is world space shifted by this offset, which each bake sets. Positions go through
    // toMesh on the way to JavaScript and through toWorld on the way back; velocities are
    // differences and need neither.
    Vec3 origin{0.0f};
    bool baked = false;
    std::vector<NavAgent*> agents;
    // What each crowd slot was last given: a script sets an agent's speed every frame, and handing Recast the
    // same numbers again costs a trip through JavaScript each time.
    std::array<std::array<float, 8>, kMaxAgents> sent_params{};

    Vec3 toMesh(Vec3 world) const { return world - origin; }
    Vec3 toWorld(Vec3 local) const { return local + origin; }

    // Takes every agent out of the crowd but keeps it in the list, so a later bake can place it
    // again. sent_params needs no clearing, as place() overwrites a slot's entry when it hands the
    // slot out.
    void reset() {
        for (auto* agent : agents) {
            agent->crowd_index_ = -1;
            agent->velocity_ = Vec3{0.0f};
        }
        eh_nav_reset();
        baked = false;
    }

    std::optional<Vec3> nearest(Vec3 local, Vec3 extents) const {
        float out[3];
        // `baked` is tested first so that JavaScript is not asked without a mesh, and `out` is
        // read only after a hit.
        if (!baked || !eh_nav_nearest(local.x, local.y, local.z, extents.x, extents.y, extents.z, out))
            return std::nullopt;
        return Vec3{out[0], out[1], out[2]};
    }

    // The eight floats are read by position on the JavaScript side, so their order and count must
    // not change here alone. Negative settings become zero, and a stopped agent gets speed zero
    // whatever its own speed says.
    static std::array<float, 8> params(const NavAgent& agent) {
        float radius = std::max(agent.radius, 0.0f);
        // The floor keeps the two ranges below from collapsing for a very thin agent: radius 0
        // gives 1.2 and 3, while radius 0.5 gives 6 and 15.
        float reach = std::max(radius, 0.1f);
        return {radius,
                std::max(agent.height, 0.01f),
                std::max(agent.acceleration, 0.0f),
                agent.stopped_ ? 0.0f : std::max(agent.speed(), 0.0f),
                reach * 12.0f,
                reach * 30.0f,
                2.0f,
                kUpdateFlags};
    }

    // Both callers reset the move target first. The C++ copy of the velocity is zeroed as well, so
    // it reads as standing still without waiting for the next step.
    void halt(NavAgent& agent) {
        eh_nav_halt(agent.crowd_index_);
        agent.velocity_ = Vec3{0.0f};
    }

    // Brings the crowd agent in line with the NavAgent: parameters first, then stop or
    // destination. Does nothing for an agent without a crowd slot; place() calls it again once
    // there is one.
    void sync(NavAgent& agent) {
        if (!baked || agent.crowd_index_ < 0) return;
        auto p = params(agent);
        auto& sent = sent_params[static_cast<size_t>(agent.crowd_index_)];
        if (p != sent) {
            eh_nav_set_params(agent.crowd_index_, p.data());
            sent = p;
        }
        // Returns with destination_changed_ untouched, so a destination set while stopped stays
        // pending until a sync after the stop is lifted.
        if (agent.stopped_) {
            eh_nav_reset_target(agent.crowd_index_);
            halt(agent);
            return;
        }
        if (!agent.destination_changed_ || !agent.destination_) return;
        // Cleared before the request and whatever its outcome, so a destination that cannot be
        // reached is not asked for again on every sync.
        agent.destination_changed_ = false;
        agent.arrived_ = false;
        Vec3 to = toMesh(*agent.destination_);
        if (!eh_nav_request_target(agent.crowd_index_, to.x, to.y, to.z, kDestinationReach.x,
                                   kDestinationReach.y, kDestinationReach.z))
            eh_nav_reset_target(agent.crowd_index_);  // nowhere to walk to: let it come to a stand
    }

    // Can be called at any time: without a mesh, with a slot already held or with an inactive
    // object it changes nothing. advance() relies on this and calls it for each active agent on
    // every step.
    void place(NavAgent& agent) {
        if (!baked || agent.crowd_index_ >= 0) return;
        SceneObject& object = agent.object();
        if (!object.activeInHierarchy()) return;
        Vec3 at = object.position();
        Vec3 local = toMesh(at);
        auto p = params(agent);
        int index = eh_nav_add_agent(local.x, local.y, local.z, kReach.x, kReach.y, kReach.z, p.data());
        // A refused agent keeps index -1, so the next advance() tries again.
        if (index < 0) return;
        agent.crowd_index_ = index;
        sent_params[static_cast<size_t>(index)] = p;
        // Holds the object's own position, not the point on the mesh, because the moved-by-script
        // check compares against the object.
        agent.last_position_ = at;
        agent.arrived_ = false;
        // A new crowd slot knows nothing of an earlier destination. Marking it as changed makes
        // sync() request it again, so an agent taken out and put back in mid-walk carries on.
        agent.destination_changed_ = true;
        sync(agent);
    }

    // Without a mesh the crowd agent is already gone, so only the C++ side is cleared. The
    // destination is kept for a later place().
    void unplace(NavAgent& agent) {
        if (baked && agent.crowd_index_ >= 0) eh_nav_remove_agent(agent.crowd_index_);
        agent.crowd_index_ = -1;
        agent.velocity_ = Vec3{0.0f};
    }

    void turn(NavAgent& agent, float dt) {
        Vec3 v = agent.velocity_;
        if (horizontalLength(v) <= kTurnSpeedThreshold) return;
        SceneObject& object = agent.object();
        float yaw = yawOf(object.rotation());
        // Yaw 0 faces +z and yaw 90 faces +x: a velocity of (1, 0, 0) gives atan2(1, 0), which is
        // 90 degrees.
        float want = glm::degrees(std::atan2(v.x, v.z));
        // Picks the shorter way round, between -180 and 180. From yaw -170 to 170 the plain
        // difference is 340, which becomes -20.
        float diff = std::remainder(want - yaw, 360.0f);
        float step = std::max(agent.turnSpeed, 0.0f) * dt;
        // The last partial step lands exactly on the wanted yaw instead of swinging past it. With
        // turnSpeed 120 and dt 0.1 the step is 12, so -170 with a difference of -20 goes to -182,
        // the same heading as 178.
        float next = std::abs(diff) <= step ? want : yaw + std::copysign(step, diff);
        object.setRotation(angleAxis(next, kUp));
    }
};

Navigation::Navigation() : impl_(std::make_unique<Impl>()) {}

Navigation::~Navigation() {
    // Has to run while impl_ still exists: it clears the agents' pointers to this navigation and
    // releases the JavaScript side, which no C++ destructor would do.
    clear();
}

bool Navigation::bake(const WalkMeshInput& input, const WalkMeshSettings& settings, std::string* problem) {
    // The old mesh goes even if the new bake fails. Resetting the crowd indices also lets
    // placeAgents() put the agents in the new crowd, since place() skips those that hold a slot.
    impl_->reset();
    std::string why;
    std::optional<BakePlan> plan = planBake(input, settings, why);
    if (plan) {
        // Must be set before the loop below, because toMesh subtracts it.
        impl_->origin = plan->origin;
        std::vector<float> vertices;
        vertices.reserve(input.vertices.size() * 3);
        for (Vec3 v : input.vertices) {
            Vec3 local = impl_->toMesh(v);
            vertices.insert(vertices.end(), {local.x, local.y, local.z});
        }
        // Read by position in JavaScript, so the order matters. The whole numbers travel as floats
        // to share one array.
        const float config[] = {plan->cs,
                                plan->ch,
                                plan->slope,
                                static_cast<float>(plan->walkable_height),
                                static_cast<float>(plan->walkable_climb),
                                static_cast<float>(plan->walkable_radius),
                                static_cast<float>(plan->max_edge_len),
                                static_cast<float>(kTileCells),
                                static_cast<float>(kMaxQueryNodes),
                                static_cast<float>(kMaxAgents),
                                plan->bmin.x,
                                plan->bmin.y,
                                plan->bmin.z,
                                plan->bmax.x,
                                plan->bmax.y,
                                plan->bmax.z};
        impl_->baked = eh_nav_bake(vertices.data(), static_cast<int>(vertices.size()), input.triangles.data(),
                                   static_cast<int>(input.triangles.size()), config, std::size(config)) != 0;
        if (!impl_->baked) {
            char error[256];
            eh_nav_error(error, sizeof error);
            why = error;
        }
    }
    // Reached both when planning failed and when the JavaScript bake did; `why` holds the reason
    // in either case. The reset clears whatever a failed bake left behind.
    if (!impl_->baked) {
        impl_->reset();
        if (problem) *problem = why;
        return false;
    }
    placeAgents();
    return true;
}

std::vector<NavAgent*>& Navigation::agents() {
    return impl_->agents;
}

void Navigation::placeAgent(NavAgent& agent) {
    impl_->place(agent);
}

void Navigation::unplaceAgent(NavAgent& agent) {
    impl_->unplace(agent);
}

void Navigation::dropWalkMesh() {
    impl_->reset();
}

bool Navigation::hasWalkMesh() const {
    return impl_->baked;
}

void Navigation::agentChanged(NavAgent& agent) {
    impl_->sync(agent);
}

void Navigation::advance(float dt) {
    Impl& m = *impl_;
    if (!m.baked) return;
    // Before the crowd moves, its membership is matched to the scene: inactive objects leave,
    // moved ones are taken out and put back where they now stand, and agents without a slot get
    // another try.
    for (auto* agent : m.agents) {
        SceneObject& object = agent->object();
        if (!object.activeInHierarchy()) {
            m.unplace(*agent);
            continue;
        }
        if (agent->crowd_index_ >= 0 &&
            glm::distance(object.position(), agent->last_position_) > kWarpDistance)
            m.unplace(*agent);
        m.place(*agent);
    }
    // A paused step still does the placing above but moves nobody.
    if (dt <= 0.0f) return;
    eh_nav_update(dt);
    for (auto* agent : m.agents) {
        if (agent->crowd_index_ < 0) continue;
        float s[10];
        eh_nav_agent_state(agent->crowd_index_, s);
        Vec3 position{s[0], s[1], s[2]};
        agent->velocity_ = Vec3{s[3], s[4], s[5]};
        // The target the crowd walks to, snapped onto the mesh when it was asked for.
        if (s[9] != 0.0f && !agent->arrived_ &&
            glm::distance(position, Vec3{s[6], s[7], s[8]}) <= agent->arrivalDistance) {
            // The velocity read above is zeroed again here, so turn() leaves an arriving agent's
            // heading alone. arrived_ then stays set until a new destination or a new placing
            // clears it.
            eh_nav_reset_target(agent->crowd_index_);
            m.halt(*agent);
            agent->arrived_ = true;
        }
        SceneObject& object = agent->object();
        object.setPosition(m.toWorld(position));
        // Read back from the object instead of reusing the computed value, so that rounding on the
        // way through the object does not look like a script's move on the next step.
        agent->last_position_ = object.position();
        m.turn(*agent, dt);
    }
}

std::optional<std::vector<Vec3>> Navigation::findPath(Vec3 from, Vec3 to,
                                                      const std::vector<Vec3>& avoid) const {
    const Impl& m = *impl_;
    if (!m.baked) return std::nullopt;
    Vec3 a = m.toMesh(from), b = m.toMesh(to);
    // Three floats for each point to avoid, while the count passed below is in points, not floats.
    std::vector<float> keep_off;
    for (Vec3 p : avoid) {
        Vec3 local = m.toMesh(p);
        keep_off.insert(keep_off.end(), {local.x, local.y, local.z});
    }
    float* corners = nullptr;
    int count = eh_nav_path(a.x, a.y, a.z, b.x, b.y, b.z, kReach.x, kReach.y, kReach.z, keep_off.data(),
                            static_cast<int>(avoid.size()), kMaxPathPolys, &corners);
    // The buffer is allocated only when a path is found, so there is nothing to free here.
    if (count < 0) return std::nullopt;
    std::vector<Vec3> path;
    path.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        path.push_back(m.toWorld(Vec3{corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]}));
    std::free(corners);
    return path;
}

std::optional<Vec3> Navigation::nearestPoint(Vec3 point, float reach) const {
    // Written as a negation so that a NaN reach is refused along with zero and negative ones.
    if (!(reach > 0.0f)) return std::nullopt;
    Vec3 local = impl_->toMesh(point);
    // The search covers a box, so its hit may lie beyond `reach`. With reach 1, a hit offset by
    // (0.9, 0, 0.9) fits the box but is about 1.27 away, and the distance check drops it.
    auto hit = impl_->nearest(local, Vec3{reach});
    if (!hit || glm::distance(*hit, local) > reach) return std::nullopt;
    return impl_->toWorld(*hit);
}

WalkMeshInput Navigation::walkMeshTriangles() const {
    WalkMeshInput out;
    if (!impl_->baked) return out;
    float* vertices = nullptr;
    int* indices = nullptr;
    int vertex_floats = 0, index_count = 0;
    eh_nav_triangles(&vertices, &vertex_floats, &indices, &index_count);
    for (int i = 0; i + 2 < vertex_floats; i += 3)
        out.vertices.push_back(impl_->toWorld(Vec3{vertices[i], vertices[i + 1], vertices[i + 2]}));
    for (int i = 0; i + 2 < index_count; i += 3) {
        // For corners (0, 0, 0), (1, 0, 0) and (0, 0, 1) the cross product below has y = -1, so
        // the last two corners are swapped, which turns it to +1.
        int t[3] = {indices[i], indices[i + 1], indices[i + 2]};
        // Counter-clockwise seen from above, like the input floors.
        if (glm::cross(out.vertices[t[1]] - out.vertices[t[0]], out.vertices[t[2]] - out.vertices[t[0]]).y <
            0.0f)
            std::swap(t[1], t[2]);
        out.triangles.insert(out.triangles.end(), {t[0], t[1], t[2]});
    }
    // Both buffers come from _malloc with room for at least one element, even when the mesh has no
    // triangles, so both are freed on this path.
    std::free(vertices);
    std::free(indices);
    return out;
}

}  // namespace eh
