// The navigation's rules, the same on every platform: when an agent joins and leaves the crowd, what it is
// asked to do, when it has arrived and how it turns. The crowd itself is each back end's (crowd.h).
#include "platform/nav/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/nav/bake_plan.h"
#include "platform/nav/crowd.h"
#include "platform/nav/nav_agent.h"

namespace eh {
namespace {

// How far from the walk mesh a point may be and still count as on it.
constexpr Vec3 kReach{0.5f, 1.5f, 0.5f};
// An agent's destination beside the walk mesh (an object under a table, on a shelf) is walked to as near as
// the mesh comes, up to this far off.
constexpr Vec3 kDestinationReach{3.0f, 1.5f, 3.0f};
// A script that moved the agent's object moved it by more than this since the agent last wrote it.
constexpr float kWarpDistance = 1e-4f;
// Slower than this the agent keeps facing the way it faces.
constexpr float kTurnSpeedThreshold = 0.05f;

float horizontalLength(Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

CrowdAgentParams crowdParams(const NavAgent& agent) {
    CrowdAgentParams p;
    p.radius = std::max(agent.radius, 0.0f);
    p.height = std::max(agent.height, 0.01f);
    p.acceleration = std::max(agent.acceleration, 0.0f);
    p.max_speed = agent.isStopped() ? 0.0f : std::max(agent.speed(), 0.0f);
    float reach = std::max(p.radius, 0.1f);
    p.collision_query_range = reach * 12.0f;
    p.path_optimization_range = reach * 30.0f;
    p.separation_weight = 2.0f;
    return p;
}

}  // namespace

Navigation::Navigation() = default;

Navigation::~Navigation() {
    clear();
}

Outcome Navigation::bake(const WalkMeshInput& input, const WalkMeshSettings& settings) {
    dropWalkMesh();
    BakePlan plan;
    if (Outcome planned = planBake(input, settings, plan); !planned) return planned;
    origin_ = plan.origin;
    std::vector<float> vertices;
    vertices.reserve(input.vertices.size() * 3);
    for (Vec3 v : input.vertices) {
        Vec3 local = toMesh(v);
        vertices.insert(vertices.end(), {local.x, local.y, local.z});
    }
    auto crowd = std::make_unique<Crowd>();
    if (Outcome baked = crowd->bake(plan, vertices, input.triangles); !baked) return baked;
    crowd_ = std::move(crowd);
    for (auto* agent : agents_) place(*agent);
    return Outcome::ok();
}

void Navigation::addAgent(NavAgent& agent) {
    if (agent.navigation_ == this) return;
    if (agent.navigation_) agent.navigation_->removeAgent(agent);
    agent.navigation_ = this;
    agent.crowd_index_ = -1;
    agents_.push_back(&agent);
    place(agent);
}

void Navigation::removeAgent(NavAgent& agent) {
    if (agent.navigation_ != this) return;
    unplace(agent);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
    agent.navigation_ = nullptr;
}

void Navigation::clear() {
    dropWalkMesh();
    for (auto* agent : agents_) agent->navigation_ = nullptr;
    agents_.clear();
}

bool Navigation::hasWalkMesh() const {
    return crowd_ != nullptr;
}

void Navigation::dropWalkMesh() {
    for (auto* agent : agents_) {
        agent->crowd_index_ = -1;
        agent->velocity_ = Vec3{0.0f};
    }
    crowd_.reset();
}

// Brings the crowd agent in line with the component: parameters, stop, and a new target when asked for.
void Navigation::agentChanged(NavAgent& agent) {
    if (!crowd_ || agent.crowd_index_ < 0) return;
    crowd_->setParams(agent.crowd_index_, crowdParams(agent));
    if (agent.stopped_) {
        crowd_->resetTarget(agent.crowd_index_);
        halt(agent);
        return;
    }
    if (!agent.destination_changed_ || !agent.destination_) return;
    agent.destination_changed_ = false;
    agent.arrived_ = false;
    auto to = crowd_->nearest(toMesh(*agent.destination_), kDestinationReach);
    if (!to || !crowd_->requestTarget(agent.crowd_index_, *to))
        crowd_->resetTarget(agent.crowd_index_);  // nowhere to walk to: let it come to a stand
}

void Navigation::place(NavAgent& agent) {
    if (!crowd_ || agent.crowd_index_ >= 0) return;
    SceneObject& object = agent.object();
    if (!object.activeInHierarchy()) return;
    Vec3 at = object.position();
    auto hit = crowd_->nearest(toMesh(at), kReach);
    if (!hit) return;
    int index = crowd_->add(*hit, crowdParams(agent));
    if (index < 0) return;
    agent.crowd_index_ = index;
    agent.last_position_ = at;
    agent.arrived_ = false;
    agent.destination_changed_ = true;
    agentChanged(agent);
}

void Navigation::unplace(NavAgent& agent) {
    if (crowd_ && agent.crowd_index_ >= 0) crowd_->remove(agent.crowd_index_);
    agent.crowd_index_ = -1;
    agent.velocity_ = Vec3{0.0f};
}

void Navigation::halt(NavAgent& agent) {
    crowd_->halt(agent.crowd_index_);
    agent.velocity_ = Vec3{0.0f};
}

void Navigation::turn(NavAgent& agent, float dt) {
    Vec3 v = agent.velocity_;
    if (horizontalLength(v) <= kTurnSpeedThreshold) return;
    SceneObject& object = agent.object();
    float yaw = yawOf(object.rotation());
    float want = glm::degrees(std::atan2(v.x, v.z));
    float diff = std::remainder(want - yaw, 360.0f);
    float step = std::max(agent.turnSpeed, 0.0f) * dt;
    float next = std::abs(diff) <= step ? want : yaw + std::copysign(step, diff);
    object.setRotation(angleAxis(next, kUp));
}

void Navigation::advance(float dt) {
    if (!crowd_) return;
    for (auto* agent : agents_) {
        SceneObject& object = agent->object();
        if (!object.activeInHierarchy()) {
            // Out of the crowd while inactive, so that it neither walks on unseen nor blocks others.
            unplace(*agent);
            continue;
        }
        if (agent->crowd_index_ >= 0 &&
            glm::distance(object.position(), agent->last_position_) > kWarpDistance)
            unplace(*agent);
        place(*agent);
    }
    if (dt <= 0.0f) return;
    crowd_->update(dt);
    for (auto* agent : agents_) {
        if (agent->crowd_index_ < 0) continue;
        CrowdAgentState state = crowd_->state(agent->crowd_index_);
        agent->velocity_ = state.velocity;
        if (state.walking_to_target && !agent->arrived_ &&
            glm::distance(state.position, state.target) <= agent->arrivalDistance) {
            crowd_->resetTarget(agent->crowd_index_);
            halt(*agent);
            agent->arrived_ = true;
        }
        SceneObject& object = agent->object();
        object.setPosition(toWorld(state.position));
        agent->last_position_ = object.position();
        turn(*agent, dt);
    }
}

std::optional<std::vector<Vec3>> Navigation::findPath(Vec3 from, Vec3 to,
                                                      const std::vector<Vec3>& avoid) const {
    if (!crowd_) return std::nullopt;
    auto start = crowd_->nearest(toMesh(from), kReach);
    auto end = crowd_->nearest(toMesh(to), kReach);
    if (!start || !end) return std::nullopt;
    // The polygons to keep off are left out of this one search.
    std::vector<std::uint64_t> avoided;
    for (Vec3 p : avoid)
        if (auto hit = crowd_->nearest(toMesh(p), kReach);
            hit && hit->poly != start->poly && hit->poly != end->poly) {
            crowd_->setAvoided(hit->poly, true);
            avoided.push_back(hit->poly);
        }
    auto path = crowd_->path(*start, *end);
    for (std::uint64_t poly : avoided) crowd_->setAvoided(poly, false);
    if (path)
        for (Vec3& p : *path) p = toWorld(p);
    return path;
}

std::optional<Vec3> Navigation::nearestPoint(Vec3 point, float reach) const {
    if (!crowd_ || !(reach > 0.0f)) return std::nullopt;
    Vec3 local = toMesh(point);
    auto hit = crowd_->nearest(local, Vec3{reach});
    if (!hit || glm::distance(hit->point, local) > reach) return std::nullopt;
    return toWorld(hit->point);
}

WalkMeshInput Navigation::walkMeshTriangles() const {
    if (!crowd_) return {};
    WalkMeshInput out = crowd_->triangles();
    auto& v = out.vertices;
    for (std::size_t i = 0; i + 2 < out.triangles.size(); i += 3) {
        int* t = &out.triangles[i];
        // Counter-clockwise seen from above, like the input floors.
        if (glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]).y < 0.0f) std::swap(t[1], t[2]);
    }
    for (Vec3& p : v) p = toWorld(p);
    return out;
}

}  // namespace eh
