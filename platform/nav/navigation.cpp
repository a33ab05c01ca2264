/*
 * Builds a walk mesh from triangles with Recast, finds paths over it and walks agents along it
 * with Detour's crowd. A bake plans the grid, builds its tiles on several threads, joins them into
 * one mesh, sets up the path query and the crowd on it and then places the agents. Each advance
 * first settles which agents are in the crowd, then steps it and writes the results back to their
 * objects. All of this shares one Impl, whose points lie around its origin, while callers deal in
 * world points. Without a successful bake there is nothing to search or walk on, and a failed one
 * leaves no mesh behind.
 */
#include "platform/nav/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/nav/bake_plan.h"
#include "platform/nav/nav_agent.h"

namespace eh {
namespace {

// How far from the walk mesh a point may be and still count as on it.
constexpr Vec3 kReach{0.5f, 1.5f, 0.5f};
// An agent's destination beside the walk mesh (an object under a table, on a shelf) is walked to as near as
// the mesh comes, up to this far off.
constexpr Vec3 kDestinationReach{3.0f, 1.5f, 3.0f};
// When the crowd is full a further agent stays off the mesh, and advance() tries it again at each
// step.
constexpr int kMaxAgents = 64;
// A search that runs out of nodes gives a partial route, which findPath() counts as none.
constexpr int kMaxQueryNodes = 4096;
// Bounds both the polygons of a route and its corners.
constexpr int kMaxPathPolys = 1024;
// A script that moved the agent's object moved it by more than this since the agent last wrote it.
constexpr float kWarpDistance = 1e-4f;
// Slower than this the agent keeps facing the way it faces.
constexpr float kTurnSpeedThreshold = 0.05f;
// The bake is split into tiles of about this many cells a side, built side by side on all cores: one
// thread takes several hundred milliseconds over the house at the default cell size.
constexpr int kTileCells = 64;

// Detour's default filter passes a polygon with at least one flag set, so one with no flags cannot
// be walked on.
constexpr unsigned short kWalkFlag = 1;
// A walkable polygon that one search keeps off.
constexpr unsigned short kAvoidedFlag = 2;

// Recast allocates with its own allocator, so its objects must go back through the matching free
// function and not through `delete`.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

struct DetourFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// Keeps Recast's first error, to tell why a bake failed.
class BuildContext : public rcContext {
  public:
    // `true` turns on both logging and timing. Logging has to stay on, since doLog() is not called
    // without it.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string error;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && error.empty())
            error.assign(msg, static_cast<size_t>(std::max(len, 0)));
    }
};

// What every tile of one bake shares; read only while the tiles build.
struct Bake {
    rcConfig config{};  // bounds of the whole grid; the border is each tile's overlap
    std::vector<float> vertices;
    // Borrowed from the input, which must stay alive during the bake. The vertices are a copy
    // because they are moved to lie around the origin.
    const int* triangles = nullptr;
    int triangle_count = 0;
    int vertex_count = 0;
    std::vector<unsigned char> areas;
    std::vector<std::array<float, 4>> footprints;  // min x, min z, max x, max z of each triangle
    int tile_width = 0, tile_height = 0;           // in cells
};

// One tile's place in the grid and its result. A thread writes only to the tile it took, so no
// lock is needed. The data has to be freed with dtFree until the mesh takes it over.
struct TileBuild {
    int x = 0, z = 0;
    unsigned char* data = nullptr;  // Detour's tile, null when nothing in the tile is walkable
    int size = 0;
    std::string error;
};

// Takes one tile from triangles to Detour's data. It ends in one of three ways: with data, with an
// error, or with neither when the tile has no walkable floor, which is not a failure.
void buildTile(const Bake& bake, TileBuild& tile) {
    rcConfig cfg = bake.config;
    // With a border of 6 cells of 0.1 and tiles 60 cells wide, the pad is 0.6 and the grid 72
    // cells wide. Tile 1 then spans 5.4 to 12.6 from the grid's edge.
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.width = bake.tile_width + 2 * cfg.borderSize;
    cfg.height = bake.tile_height + 2 * cfg.borderSize;
    // Only x and z are the tile's own. The y bounds stay those of the whole grid, so that
    // neighbouring tiles count heights from the same level.
    cfg.bmin[0] = bake.config.bmin[0] + static_cast<float>(tile.x * bake.tile_width) * cfg.cs - pad;
    cfg.bmin[2] = bake.config.bmin[2] + static_cast<float>(tile.z * bake.tile_height) * cfg.cs - pad;
    cfg.bmax[0] = bake.config.bmin[0] + static_cast<float>((tile.x + 1) * bake.tile_width) * cfg.cs + pad;
    cfg.bmax[2] = bake.config.bmin[2] + static_cast<float>((tile.z + 1) * bake.tile_height) * cfg.cs + pad;

    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    for (int t = 0; t < bake.triangle_count; ++t) {
        const auto& f = bake.footprints[static_cast<size_t>(t)];
        // Compares bounding boxes, so a slanting triangle may be kept without entering the tile;
        // rasterizing clips it away.
        if (f[0] > cfg.bmax[0] || f[2] < cfg.bmin[0] || f[1] > cfg.bmax[2] || f[3] < cfg.bmin[2]) continue;
        // The indices still point into the bake's full vertex array, so nothing is renumbered.
        // Each area must be added in step with its triangle, as Recast pairs them by position.
        triangles.insert(triangles.end(), bake.triangles + 3 * t, bake.triangles + 3 * t + 3);
        areas.push_back(bake.areas[static_cast<size_t>(t)]);
    }
    if (triangles.empty()) return;
    const int nt = static_cast<int>(areas.size());

    BuildContext ctx;
    auto failed = [&](const char* step) {
        tile.error =
            std::string("walk-mesh bake failed at ") + step + (ctx.error.empty() ? "" : ": " + ctx.error);
    };
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failed("the heightfield");
    if (!rcRasterizeTriangles(&ctx, bake.vertices.data(), bake.vertex_count, triangles.data(), areas.data(),
                              nt, *solid, cfg.walkableClimb))
        return failed("rasterizing");
    // The first filter makes low obstacles walkable, the other two only take walkable spans away.
    // It goes first so that what it adds is also tested for ledges and headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failed("the compact heightfield");
    // The compact heightfield replaces this one; freeing it now saves memory while many tiles
    // build at once.
    solid.reset();
    // Takes the agent's radius off every edge of the floor, so that a path can treat the agent as
    // a point. It must come before the regions, which are cut from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("eroding by the agent radius");
    // The regions grow from this distance field, so it has to exist first.
    if (!rcBuildDistanceField(&ctx, *chf)) return failed("the distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("the regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failed("the contours");
    // Filtering and erosion may leave no floor at all. The tile then stays without data and
    // without an error, here and at the polygon count below.
    if (contours->nconts == 0) return;
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return failed("the polygons");
    if (polys->npolys == 0) return;
    // Polygons hold 16-bit vertex indices, with 0xffff kept for "none".
    if (polys->nverts >= 0xffff) {
        tile.error = "the walk mesh has too many vertices in one tile";
        return;
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return failed("the detail mesh");
    // Recast leaves the flags to its caller. Without this step no polygon would pass the query
    // filter.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // These pointers only lend the meshes out: dtCreateNavMeshData copies them into one block, so
    // both may be freed on return.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Back from cells to world units, with the plan's rounding kept: an agent 1.8 high at a cell
    // height of 0.25 takes 8 cells, so 2.0 here.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    // The grid's z is Detour's tile y.
    params.tileX = tile.x;
    params.tileY = tile.z;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets Detour find the polygons near a point without testing every one in the tile.
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &tile.data, &tile.size))
        tile.error = "walk-mesh bake failed at a tile's data";
}

Vec3 vec(const float* p) {
    return {p[0], p[1], p[2]};
}

float horizontalLength(Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

struct Navigation::Impl {
    // Recast and Detour work in floats; the house sits hundreds of units from the world origin, so the walk
    // mesh is built around a whole-numbered origin near its middle and points are moved in and out.
    Vec3 origin{0.0f};
    // The query and the crowd point into the mesh. Members are destroyed from last to first, so
    // this order drops both before the mesh.
    std::unique_ptr<dtNavMesh, DetourFree> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourFree> query;
    std::unique_ptr<dtCrowd, DetourFree> crowd;
    dtQueryFilter filter;
    // Not owned. A destroyed agent that has a navigation takes itself off through removeAgent.
    std::vector<NavAgent*> agents;

    // A place on the mesh; `ref` is never 0, since nearest() returns nothing in that case.
    struct Hit {
        dtPolyRef ref;
        Vec3 point;  // in mesh space
    };

    Vec3 toMesh(Vec3 world) const { return world - origin; }
    Vec3 toWorld(Vec3 local) const { return local + origin; }

    // Drops the mesh and all that reads it, dependants first. The agents stay listed with their
    // destinations, but their crowd indices die with the crowd and must be cleared. A later bake
    // can then place them again and let them walk on.
    void reset() {
        for (auto* agent : agents) {
            agent->crowd_index_ = -1;
            agent->velocity_ = Vec3{0.0f};
        }
        crowd.reset();
        query.reset();
        mesh.reset();
    }

    // Finds the mesh point nearest to `local` inside a box that reaches `extents` to each side.
    std::optional<Hit> nearest(Vec3 local, Vec3 extents) const {
        if (!query) return std::nullopt;
        dtPolyRef ref = 0;
        float point[3];
        // Detour reports success even when the box holds no polygon, and then leaves the reference
        // at 0.
        if (dtStatusFailed(query->findNearestPoly(&local.x, &extents.x, &filter, &ref, point)) || !ref)
            return std::nullopt;
        return Hit{ref, vec(point)};
    }

    // Turns the component's settings into the crowd's, with bad scene values raised to the least
    // that Detour accepts. A stopped agent gets a top speed of 0.
    static dtCrowdAgentParams params(const NavAgent& agent) {
        dtCrowdAgentParams p{};
        p.radius = std::max(agent.radius, 0.0f);
        p.height = std::max(agent.height, 0.01f);
        p.maxAcceleration = std::max(agent.acceleration, 0.0f);
        p.maxSpeed = agent.stopped_ ? 0.0f : std::max(agent.speed(), 0.0f);
        // A radius of 0.3 gives ranges of 3.6 and 9. The floor of 0.1 keeps an agent with no
        // radius aware of its neighbours, at 1.2 and 3.
        float reach = std::max(p.radius, 0.1f);
        p.collisionQueryRange = reach * 12.0f;
        p.pathOptimizationRange = reach * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags =
            DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 0;
        p.queryFilterType = 0;
        p.userData = nullptr;
        return p;
    }

    // Stops the agent on the spot. Dropping the target alone would let it slide on while its
    // acceleration brakes it. The agent must be in the crowd.
    void halt(NavAgent& agent) {
        dtCrowdAgent* a = crowd->getEditableAgent(agent.crowd_index_);
        dtVset(a->vel, 0.0f, 0.0f, 0.0f);
        dtVset(a->dvel, 0.0f, 0.0f, 0.0f);
        dtVset(a->nvel, 0.0f, 0.0f, 0.0f);
        agent.velocity_ = Vec3{0.0f};
    }

    // Brings the crowd agent in line with the component: parameters, stop, and a new target when asked for.
    void sync(NavAgent& agent) {
        // Nothing is lost for an agent off the mesh: the component keeps its orders, and place()
        // ends by calling this.
        if (!crowd || agent.crowd_index_ < 0) return;
        dtCrowdAgentParams p = params(agent);
        crowd->updateAgentParameters(agent.crowd_index_, &p);
        // Returns before the destination is looked at, so a point set while the agent is stopped
        // stays marked as changed until it runs again.
        if (agent.stopped_) {
            crowd->resetMoveTarget(agent.crowd_index_);
            halt(agent);
            return;
        }
        if (!agent.destination_changed_ || !agent.destination_) return;
        // Cleared even if no mesh is found near the point, so an unreachable destination is not
        // searched for again until it changes or the agent is placed anew.
        agent.destination_changed_ = false;
        agent.arrived_ = false;
        if (auto hit = nearest(toMesh(*agent.destination_), kDestinationReach))
            crowd->requestMoveTarget(agent.crowd_index_, hit->ref, &hit->point.x);
        else
            crowd->resetMoveTarget(agent.crowd_index_);  // nowhere to walk to: let it come to a stand
    }

    // Puts an agent into the crowd at the mesh point nearest to its object. It does nothing for
    // one already there. An inactive object, a spot too far from the mesh or a full crowd leaves
    // the index at -1, and advance() tries again at the next step.
    void place(NavAgent& agent) {
        if (!crowd || agent.crowd_index_ >= 0) return;
        SceneObject& object = agent.object();
        if (!object.activeInHierarchy()) return;
        Vec3 at = object.position();
        auto hit = nearest(toMesh(at), kReach);
        if (!hit) return;
        dtCrowdAgentParams p = params(agent);
        int index = crowd->addAgent(&hit->point.x, &p);
        if (index < 0) return;
        agent.crowd_index_ = index;
        // The object's own position, not the mesh point: an object 0.05 above the mesh would
        // otherwise look moved at the next step and be taken out again.
        agent.last_position_ = at;
        agent.arrived_ = false;
        // A new crowd agent has no target, so a destination from before counts as new.
        agent.destination_changed_ = true;
        sync(agent);
    }

    // Takes the agent out of the crowd, but keeps its destination for the next place(). An agent
    // that is already out only has its fields cleared.
    void unplace(NavAgent& agent) {
        if (crowd && agent.crowd_index_ >= 0) crowd->removeAgent(agent.crowd_index_);
        agent.crowd_index_ = -1;
        agent.velocity_ = Vec3{0.0f};
    }

    void turn(NavAgent& agent, float dt) {
        Vec3 v = agent.velocity_;
        if (horizontalLength(v) <= kTurnSpeedThreshold) return;
        SceneObject& object = agent.object();
        float yaw = yawOf(object.rotation());
        float want = glm::degrees(std::atan2(v.x, v.z));
        // The shorter way round: from yaw 350 to 10 the plain difference is -340, which becomes
        // 20. At 360 degrees per second and a step of 0.02 the agent turns by 7.2, to 357.2.
        float diff = std::remainder(want - yaw, 360.0f);
        float step = std::max(agent.turnSpeed, 0.0f) * dt;
        // Ends exactly on the wanted yaw once it is within one step, so the agent does not swing
        // to and fro around it.
        float next = std::abs(diff) <= step ? want : yaw + std::copysign(step, diff);
        // Sets a rotation about the up axis alone, so any tilt the object had is lost.
        object.setRotation(angleAxis(next, kUp));
    }

    bool build(const WalkMeshInput& input, const WalkMeshSettings& s, std::string& problem);
};

Navigation::Navigation() : impl_(std::make_unique<Impl>()) {}

Navigation::~Navigation() {
    clear();
}

// Builds mesh, query and crowd, or returns false with the reason. A failure may leave some of them
// set, and bake() clears those.
bool Navigation::Impl::build(const WalkMeshInput& input, const WalkMeshSettings& s, std::string& problem) {
    std::optional<BakePlan> plan = planBake(input, s, problem);
    if (!plan) return false;
    const int nv = static_cast<int>(input.vertices.size());
    const int nt = static_cast<int>(input.triangles.size() / 3);
    // Must be set before the vertices go through toMesh() below.
    origin = plan->origin;

    Bake bake{};
    bake.triangles = input.triangles.data();
    bake.triangle_count = nt;
    bake.vertex_count = nv;
    bake.vertices.reserve(input.vertices.size() * 3);
    for (Vec3 v : input.vertices) {
        Vec3 local = toMesh(v);
        bake.vertices.insert(bake.vertices.end(), {local.x, local.y, local.z});
    }
    rcConfig& cfg = bake.config;
    cfg.cs = plan->cs;
    cfg.ch = plan->ch;
    cfg.walkableSlopeAngle = plan->slope;
    cfg.walkableHeight = plan->walkable_height;
    cfg.walkableClimb = plan->walkable_climb;
    cfg.walkableRadius = plan->walkable_radius;
    cfg.maxEdgeLen = plan->max_edge_len;
    // In cells, not world units: an outline may stray 1.3 cells from the true edge, regions under
    // 64 cells may be dropped, and those under 400 are merged into a neighbour where possible.
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // These two are in world units, unlike the settings above: a height sample every 6 cells, and
    // an error of at most about one cell height.
    cfg.detailSampleDist = 6.0f * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    // Tiles overlap their neighbours by this much, so that erosion and regions agree at the seams.
    cfg.borderSize = cfg.walkableRadius + 3;
    rcVcopy(cfg.bmin, &plan->bmin.x);
    rcVcopy(cfg.bmax, &plan->bmax.x);
    const int width = plan->width, height = plan->height;
    // Tiles of about kTileCells a side, evenly spread: the layout depends on the input alone, so that the
    // mesh is the same however many threads build it.
    int tiles_x = std::max(1, (width + kTileCells - 1) / kTileCells);
    int tiles_z = std::max(1, (height + kTileCells - 1) / kTileCells);
    // A grid 130 cells wide gets 3 tiles of 44 cells, not two of 64 and a sliver of 2. Rounding up
    // makes the tiles cover 132 cells, so that none of the grid is left out.
    bake.tile_width = (width + tiles_x - 1) / tiles_x;
    bake.tile_height = (height + tiles_z - 1) / tiles_z;

    // 0 is Recast's unwalkable area, and the call below changes only triangles that are flat
    // enough. Steep ones keep the 0 and are still rasterized, so walls stand in the way.
    bake.areas.assign(static_cast<size_t>(nt), 0);
    BuildContext ctx;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, bake.vertices.data(), nv, bake.triangles, nt,
                            bake.areas.data());
    // Worked out once, so that each tile can turn a triangle down with four comparisons.
    bake.footprints.resize(static_cast<size_t>(nt));
    for (int t = 0; t < nt; ++t) {
        auto& f = bake.footprints[static_cast<size_t>(t)];
        const float* v = &bake.vertices[static_cast<size_t>(bake.triangles[3 * t]) * 3];
        f = {v[0], v[2], v[0], v[2]};
        for (int k = 1; k < 3; ++k) {
            v = &bake.vertices[static_cast<size_t>(bake.triangles[3 * t + k]) * 3];
            f = {std::min(f[0], v[0]), std::min(f[1], v[2]), std::max(f[2], v[0]), std::max(f[3], v[2])};
        }
    }

    // Filled completely before a thread starts: the workers hold references into the vector, which
    // would dangle if it grew.
    std::vector<TileBuild> tiles;
    for (int z = 0; z < tiles_z; ++z)
        for (int x = 0; x < tiles_x; ++x) {
            TileBuild& tile = tiles.emplace_back();
            tile.x = x;
            tile.z = z;
        }
    // Hands each index out once, so a slow tile keeps one thread busy while the others go on. A
    // thread ends when it draws an index past the last tile.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < tiles.size(); i = next++) buildTile(bake, tiles[i]);
    };
    {
        // The core count may be reported as 0, which becomes 1, and there are never more threads
        // than tiles. With 8 cores and 3 tiles, two helpers work beside the calling thread.
        unsigned threads =
            std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(tiles.size()));
        std::vector<std::thread> helpers;
        for (unsigned i = 1; i < threads; ++i) helpers.emplace_back(work);
        work();
        // The results may be read only after this, and the helpers use locals of this function by
        // reference.
        for (auto& helper : helpers) helper.join();
    }
    // Frees the data that the mesh has not taken. Pointers already cleared are skipped, as dtFree
    // accepts null.
    auto drop = [&] {
        for (auto& tile : tiles) dtFree(std::exchange(tile.data, nullptr));
    };
    // Goes by tile order and not by which thread failed first, so the same input gives the same
    // message.
    for (auto& tile : tiles)
        if (!tile.error.empty()) {
            problem = tile.error;
            drop();
            return false;
        }
    if (std::none_of(tiles.begin(), tiles.end(), [](const TileBuild& t) { return t.data != nullptr; })) {
        problem = "no walkable surface in the walk-mesh geometry";
        return false;
    }

    dtNavMeshParams params{};
    rcVcopy(params.orig, cfg.bmin);
    // The size without the border. It must match the spacing used in buildTile(), because Detour
    // works out which tile holds a point from it.
    params.tileWidth = static_cast<float>(bake.tile_width) * cfg.cs;
    params.tileHeight = static_cast<float>(bake.tile_height) * cfg.cs;
    params.maxTiles = static_cast<int>(tiles.size());
    // Polygon references have 22 bits for the tile and the polygon within it.
    int tile_bits = 0;
    while ((1 << tile_bits) < params.maxTiles) ++tile_bits;
    // 5 tiles need 3 bits, which leaves 19 for the polygons: 524288 in each tile.
    params.maxPolys = 1 << (22 - tile_bits);
    mesh.reset(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        drop();
        problem = "walk-mesh bake failed at the navigation mesh";
        return false;
    }
    for (auto& tile : tiles) {
        if (!tile.data) continue;
        // The mesh owns a tile's data only once the tile is in.
        if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            drop();
            problem = "walk-mesh bake failed at adding a tile";
            return false;
        }
        // The mesh frees this block from now on; clearing the pointer keeps a later drop() from
        // freeing it too.
        tile.data = nullptr;
    }
    query.reset(dtAllocNavMeshQuery());
    // No drop() is needed from here on, since the mesh holds all the tile data.
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) {
        problem = "walk-mesh bake failed at the path query";
        return false;
    }
    crowd.reset(dtAllocCrowd());
    // The crowd searches this far around an agent (twice horizontally, 1.5 times vertically).
    if (!crowd || !crowd->init(kMaxAgents, 1.0f, mesh.get())) {
        problem = "walk-mesh bake failed at the crowd";
        return false;
    }
    return true;
}

// The old mesh goes first, so a failed bake never leaves the last scene's floor in use. The second
// reset clears a half-finished build. `problem` may be null when the reason is not wanted.
bool Navigation::bake(const WalkMeshInput& input, const WalkMeshSettings& settings, std::string* problem) {
    impl_->reset();
    std::string why;
    if (!impl_->build(input, settings, why)) {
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
    return impl_->mesh != nullptr;
}

void Navigation::agentChanged(NavAgent& agent) {
    impl_->sync(agent);
}

// Moves the agents on by one step; without a mesh it does nothing. The first loop settles who is
// in the crowd, the second copies the crowd's results to the objects.
void Navigation::advance(float dt) {
    Impl& m = *impl_;
    if (!m.crowd) return;
    for (auto* agent : m.agents) {
        SceneObject& object = agent->object();
        if (!object.activeInHierarchy()) {
            // Out of the crowd while inactive, so that it neither walks on unseen nor blocks others.
            m.unplace(*agent);
            continue;
        }
        // The object was moved from outside. The crowd would pull it back to its old place, so the
        // agent leaves and joins again where the object is now.
        if (agent->crowd_index_ >= 0 &&
            glm::distance(object.position(), agent->last_position_) > kWarpDistance)
            m.unplace(*agent);
        m.place(*agent);
    }
    // A step of no length still places agents, but moves none.
    if (dt <= 0.0f) return;
    m.crowd->update(dt, nullptr);
    for (auto* agent : m.agents) {
        if (agent->crowd_index_ < 0) continue;
        dtCrowdAgent* a = m.crowd->getEditableAgent(agent->crowd_index_);
        // Read before the arrival test, because halt() sets it back to zero.
        agent->velocity_ = vec(a->vel);
        // Measured to the target on the mesh, not to the destination asked for. That one may lie
        // on a shelf, where the agent would never come close enough.
        if (a->targetState == DT_CROWDAGENT_TARGET_VALID && !agent->arrived_ &&
            dtVdist(a->npos, a->corridor.getTarget()) <= agent->arrivalDistance) {
            m.crowd->resetMoveTarget(agent->crowd_index_);
            m.halt(*agent);
            agent->arrived_ = true;
        }
        SceneObject& object = agent->object();
        object.setPosition(m.toWorld(vec(a->npos)));
        // Read back from the object and not taken from the crowd, so that rounding on the way does
        // not pass for a move by a script.
        agent->last_position_ = object.position();
        m.turn(*agent, dt);
    }
}

// Returns the corners of the way in world space, with both ends moved onto the mesh, or nothing if
// an end is too far from it or no complete way exists. It changes flags on the shared mesh while
// it runs, so two searches must not overlap.
std::optional<std::vector<Vec3>> Navigation::findPath(Vec3 from, Vec3 to,
                                                      const std::vector<Vec3>& avoid) const {
    const Impl& m = *impl_;
    auto start = m.nearest(m.toMesh(from), kReach);
    auto end = m.nearest(m.toMesh(to), kReach);
    if (!start || !end) return std::nullopt;
    // The polygons to keep off lose their walk flag for this one search.
    dtQueryFilter filter = m.filter;
    // The avoided flag alone would still pass the filter, which accepts any flag, so it has to be
    // excluded by name.
    filter.setExcludeFlags(kAvoidedFlag);
    // Each point shuts its whole polygon. The polygons of the start and the end are spared, or the
    // search could not begin or finish.
    std::vector<dtPolyRef> avoided;
    for (Vec3 p : avoid)
        if (auto hit = m.nearest(m.toMesh(p), kReach);
            hit && hit->ref != start->ref && hit->ref != end->ref) {
            m.mesh->setPolyFlags(hit->ref, kAvoidedFlag);
            avoided.push_back(hit->ref);
        }
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    dtStatus status = m.query->findPath(start->ref, end->ref, &start->point.x, &end->point.x, &filter,
                                        polys.data(), &count, kMaxPathPolys);
    // Put back before any of the returns below, or later searches would keep off these polygons as
    // well.
    for (dtPolyRef ref : avoided) m.mesh->setPolyFlags(ref, kWalkFlag);
    // When the end cannot be reached, Detour still succeeds with a way to the nearest polygon it
    // found. Only a route whose last polygon is the end's counts.
    if (dtStatusFailed(status) || count == 0 || polys[static_cast<size_t>(count - 1)] != end->ref)
        return std::nullopt;
    std::vector<float> corners(static_cast<size_t>(kMaxPathPolys) * 3);
    int corner_count = 0;
    // Pulls the chain of polygons tight into the corners where the way bends.
    if (dtStatusFailed(m.query->findStraightPath(&start->point.x, &end->point.x, polys.data(), count,
                                                 corners.data(), nullptr, nullptr, &corner_count,
                                                 kMaxPathPolys)))
        return std::nullopt;
    std::vector<Vec3> path;
    path.reserve(static_cast<size_t>(corner_count));
    for (int i = 0; i < corner_count; ++i)
        path.push_back(m.toWorld(vec(&corners[static_cast<size_t>(i) * 3])));
    return path;
}

std::optional<Vec3> Navigation::nearestPoint(Vec3 point, float reach) const {
    // Written this way round so that a reach that is not a number is refused too.
    if (!(reach > 0.0f)) return std::nullopt;
    Vec3 local = impl_->toMesh(point);
    auto hit = impl_->nearest(local, Vec3{reach});
    // The search covers a box, whose corners lie beyond the reach: with a reach of 1, a point off
    // by 0.9 in both x and z is 1.27 away and is refused.
    if (!hit || glm::distance(hit->point, local) > reach) return std::nullopt;
    return impl_->toWorld(hit->point);
}

// Returns the mesh's detailed surface as world-space triangles, or nothing at all without a mesh.
// Each triangle brings its own three vertices, so none are shared.
WalkMeshInput Navigation::walkMeshTriangles() const {
    WalkMeshInput out;
    const dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh) return out;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        // A slot without a header holds no tile, as for a tile with nothing walkable.
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            // Such a connection links two points and has no surface.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[i];
            for (unsigned j = 0; j < detail.triCount; ++j) {
                // Four bytes to a triangle: three corners and the edge flags.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + j) * 4];
                Vec3 v[3];
                // A corner below the polygon's vertex count is one of its own vertices, a higher
                // one is an extra height sample. In a polygon of 5, corner 7 is the detail vertex
                // 2 past the base.
                for (int k = 0; k < 3; ++k)
                    v[k] = vec(tri[k] < poly.vertCount
                                   ? &tile->verts[poly.verts[tri[k]] * 3]
                                   : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3]);
                // Counter-clockwise seen from above, like the input floors.
                if (glm::cross(v[1] - v[0], v[2] - v[0]).y < 0.0f) std::swap(v[1], v[2]);
                int base = static_cast<int>(out.vertices.size());
                for (Vec3 p : v) out.vertices.push_back(impl_->toWorld(p));
                out.triangles.insert(out.triangles.end(), {base, base + 1, base + 2});
            }
        }
    }
    return out;
}

}  // namespace eh
