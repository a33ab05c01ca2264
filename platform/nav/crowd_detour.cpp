// The navigation's back end on the desktop: Recast bakes the walk mesh in tiles, Detour searches it and steps
// the crowd.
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

#include "platform/nav/crowd.h"

namespace eh {
namespace {

static_assert(kCrowdUpdateFlags == (DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                                    DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION));

constexpr unsigned short kWalkFlag = 1;
// A walkable polygon that searches keep off while it is avoided.
constexpr unsigned short kAvoidedFlag = 2;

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
    const int* triangles = nullptr;
    int triangle_count = 0;
    int vertex_count = 0;
    std::vector<unsigned char> areas;
    std::vector<std::array<float, 4>> footprints;  // min x, min z, max x, max z of each triangle
    int tile_width = 0, tile_height = 0;           // in cells
};

struct TileBuild {
    int x = 0, z = 0;
    unsigned char* data = nullptr;  // Detour's tile, null when nothing in the tile is walkable
    int size = 0;
    Outcome built = Outcome::ok();
};

Outcome buildTile(const Bake& bake, TileBuild& tile) {
    rcConfig cfg = bake.config;
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.width = bake.tile_width + 2 * cfg.borderSize;
    cfg.height = bake.tile_height + 2 * cfg.borderSize;
    cfg.bmin[0] = bake.config.bmin[0] + static_cast<float>(tile.x * bake.tile_width) * cfg.cs - pad;
    cfg.bmin[2] = bake.config.bmin[2] + static_cast<float>(tile.z * bake.tile_height) * cfg.cs - pad;
    cfg.bmax[0] = bake.config.bmin[0] + static_cast<float>((tile.x + 1) * bake.tile_width) * cfg.cs + pad;
    cfg.bmax[2] = bake.config.bmin[2] + static_cast<float>((tile.z + 1) * bake.tile_height) * cfg.cs + pad;

    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    for (int t = 0; t < bake.triangle_count; ++t) {
        const auto& f = bake.footprints[static_cast<size_t>(t)];
        if (f[0] > cfg.bmax[0] || f[2] < cfg.bmin[0] || f[1] > cfg.bmax[2] || f[3] < cfg.bmin[2]) continue;
        triangles.insert(triangles.end(), bake.triangles + 3 * t, bake.triangles + 3 * t + 3);
        areas.push_back(bake.areas[static_cast<size_t>(t)]);
    }
    if (triangles.empty()) return Outcome::ok();
    const int nt = static_cast<int>(areas.size());

    BuildContext ctx;
    auto failed = [&](const char* step) {
        return Outcome::failed(std::string("walk-mesh bake failed at ") + step +
                               (ctx.error.empty() ? "" : ": " + ctx.error));
    };
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failed("the heightfield");
    if (!rcRasterizeTriangles(&ctx, bake.vertices.data(), bake.vertex_count, triangles.data(), areas.data(),
                              nt, *solid, cfg.walkableClimb))
        return failed("rasterizing");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failed("the compact heightfield");
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("eroding by the agent radius");
    if (!rcBuildDistanceField(&ctx, *chf)) return failed("the distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("the regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failed("the contours");
    if (contours->nconts == 0) return Outcome::ok();
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return failed("the polygons");
    if (polys->npolys == 0) return Outcome::ok();
    if (polys->nverts >= 0xffff) return Outcome::failed("the walk mesh has too many vertices in one tile");
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return failed("the detail mesh");
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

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
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    params.tileX = tile.x;
    params.tileY = tile.z;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &tile.data, &tile.size))
        return Outcome::failed("walk-mesh bake failed at a tile's data");
    return Outcome::ok();
}

Vec3 vec(const float* p) {
    return {p[0], p[1], p[2]};
}

dtCrowdAgentParams detourParams(const CrowdAgentParams& c) {
    dtCrowdAgentParams p{};
    p.radius = c.radius;
    p.height = c.height;
    p.maxAcceleration = c.acceleration;
    p.maxSpeed = c.max_speed;
    p.collisionQueryRange = c.collision_query_range;
    p.pathOptimizationRange = c.path_optimization_range;
    p.separationWeight = c.separation_weight;
    p.updateFlags = kCrowdUpdateFlags;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

}  // namespace

struct Crowd::Impl {
    std::unique_ptr<dtNavMesh, DetourFree> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourFree> query;
    std::unique_ptr<dtCrowd, DetourFree> crowd;
    dtQueryFilter filter;

    static dtPolyRef ref(const MeshHit& hit) { return static_cast<dtPolyRef>(hit.poly); }

    Outcome build(const BakePlan& plan, const std::vector<float>& vertices,
                  const std::vector<int>& triangles);
};

Crowd::Crowd() : impl_(std::make_unique<Impl>()) {}

Crowd::~Crowd() = default;

Outcome Crowd::Impl::build(const BakePlan& plan, const std::vector<float>& vertices,
                           const std::vector<int>& triangles) {
    const int nv = static_cast<int>(vertices.size() / 3);
    const int nt = static_cast<int>(triangles.size() / 3);

    Bake bake{};
    bake.vertices = vertices;
    bake.triangles = triangles.data();
    bake.triangle_count = nt;
    bake.vertex_count = nv;
    rcConfig& cfg = bake.config;
    cfg.cs = plan.cs;
    cfg.ch = plan.ch;
    cfg.walkableSlopeAngle = plan.slope;
    cfg.walkableHeight = plan.walkable_height;
    cfg.walkableClimb = plan.walkable_climb;
    cfg.walkableRadius = plan.walkable_radius;
    cfg.maxEdgeLen = plan.max_edge_len;
    cfg.maxSimplificationError = plan.max_simplification_error;
    cfg.minRegionArea = plan.min_region_size * plan.min_region_size;
    cfg.mergeRegionArea = plan.merge_region_size * plan.merge_region_size;
    cfg.maxVertsPerPoly = plan.max_verts_per_poly;
    cfg.detailSampleDist = plan.detail_sample_cells * plan.cs;
    cfg.detailSampleMaxError = plan.detail_sample_error * plan.ch;
    // Tiles overlap their neighbours by this much, so that erosion and regions agree at the seams.
    cfg.borderSize = cfg.walkableRadius + 3;
    rcVcopy(cfg.bmin, &plan.bmin.x);
    rcVcopy(cfg.bmax, &plan.bmax.x);
    const int width = plan.width, height = plan.height;
    // Tiles of about tile_cells a side, evenly spread: the layout depends on the input alone, so that the
    // mesh is the same however many threads build it.
    int tiles_x = std::max(1, (width + plan.tile_cells - 1) / plan.tile_cells);
    int tiles_z = std::max(1, (height + plan.tile_cells - 1) / plan.tile_cells);
    bake.tile_width = (width + tiles_x - 1) / tiles_x;
    bake.tile_height = (height + tiles_z - 1) / tiles_z;

    bake.areas.assign(static_cast<size_t>(nt), 0);
    BuildContext ctx;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, bake.vertices.data(), nv, bake.triangles, nt,
                            bake.areas.data());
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

    std::vector<TileBuild> tiles;
    for (int z = 0; z < tiles_z; ++z)
        for (int x = 0; x < tiles_x; ++x) {
            TileBuild& tile = tiles.emplace_back();
            tile.x = x;
            tile.z = z;
        }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < tiles.size(); i = next++) tiles[i].built = buildTile(bake, tiles[i]);
    };
    {
        unsigned threads =
            std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(tiles.size()));
        std::vector<std::thread> helpers;
        for (unsigned i = 1; i < threads; ++i) helpers.emplace_back(work);
        work();
        for (auto& helper : helpers) helper.join();
    }
    auto drop = [&] {
        for (auto& tile : tiles) dtFree(std::exchange(tile.data, nullptr));
    };
    for (auto& tile : tiles)
        if (!tile.built) {
            drop();
            return tile.built;
        }
    if (std::none_of(tiles.begin(), tiles.end(), [](const TileBuild& t) { return t.data != nullptr; }))
        return Outcome::failed("no walkable surface in the walk-mesh geometry");

    dtNavMeshParams params{};
    rcVcopy(params.orig, cfg.bmin);
    params.tileWidth = static_cast<float>(bake.tile_width) * cfg.cs;
    params.tileHeight = static_cast<float>(bake.tile_height) * cfg.cs;
    params.maxTiles = static_cast<int>(tiles.size());
    // Polygon references have 22 bits for the tile and the polygon within it.
    int tile_bits = 0;
    while ((1 << tile_bits) < params.maxTiles) ++tile_bits;
    params.maxPolys = 1 << (22 - tile_bits);
    mesh.reset(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        drop();
        return Outcome::failed("walk-mesh bake failed at the navigation mesh");
    }
    for (auto& tile : tiles) {
        if (!tile.data) continue;
        // The mesh owns a tile's data only once the tile is in.
        if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            drop();
            return Outcome::failed("walk-mesh bake failed at adding a tile");
        }
        tile.data = nullptr;
    }
    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes)))
        return Outcome::failed("walk-mesh bake failed at the path query");
    crowd.reset(dtAllocCrowd());
    // The crowd searches this far around an agent (twice horizontally, 1.5 times vertically).
    if (!crowd || !crowd->init(kCrowdMaxAgents, kCrowdMaxAgentRadius, mesh.get()))
        return Outcome::failed("walk-mesh bake failed at the crowd");
    return Outcome::ok();
}

Outcome Crowd::bake(const BakePlan& plan, const std::vector<float>& vertices,
                    const std::vector<int>& triangles) {
    return impl_->build(plan, vertices, triangles);
}

std::optional<MeshHit> Crowd::nearest(Vec3 point, Vec3 reach) const {
    const dtNavMeshQuery* query = impl_->query.get();
    if (!query) return std::nullopt;
    dtPolyRef ref = 0;
    float at[3];
    if (dtStatusFailed(query->findNearestPoly(&point.x, &reach.x, &impl_->filter, &ref, at)) || !ref)
        return std::nullopt;
    return MeshHit{ref, vec(at)};
}

void Crowd::setAvoided(std::uint64_t poly, bool avoided) {
    impl_->mesh->setPolyFlags(static_cast<dtPolyRef>(poly), avoided ? kAvoidedFlag : kWalkFlag);
}

int Crowd::add(const MeshHit& at, const CrowdAgentParams& params) {
    dtCrowdAgentParams p = detourParams(params);
    return impl_->crowd->addAgent(&at.point.x, &p);
}

void Crowd::remove(int index) {
    impl_->crowd->removeAgent(index);
}

void Crowd::setParams(int index, const CrowdAgentParams& params) {
    dtCrowdAgentParams p = detourParams(params);
    impl_->crowd->updateAgentParameters(index, &p);
}

bool Crowd::requestTarget(int index, const MeshHit& to) {
    return impl_->crowd->requestMoveTarget(index, Impl::ref(to), &to.point.x);
}

void Crowd::resetTarget(int index) {
    impl_->crowd->resetMoveTarget(index);
}

void Crowd::halt(int index) {
    dtCrowdAgent* a = impl_->crowd->getEditableAgent(index);
    dtVset(a->vel, 0.0f, 0.0f, 0.0f);
    dtVset(a->dvel, 0.0f, 0.0f, 0.0f);
    dtVset(a->nvel, 0.0f, 0.0f, 0.0f);
}

void Crowd::update(float dt) {
    impl_->crowd->update(dt, nullptr);
}

CrowdAgentState Crowd::state(int index) const {
    const dtCrowdAgent* a = impl_->crowd->getAgent(index);
    return {vec(a->npos), vec(a->vel), vec(a->corridor.getTarget()),
            a->targetState == DT_CROWDAGENT_TARGET_VALID};
}

std::optional<std::vector<Vec3>> Crowd::path(const MeshHit& from, const MeshHit& to) const {
    const Impl& m = *impl_;
    dtQueryFilter filter = m.filter;
    filter.setExcludeFlags(kAvoidedFlag);
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    dtStatus status = m.query->findPath(Impl::ref(from), Impl::ref(to), &from.point.x, &to.point.x, &filter,
                                        polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0 || polys[static_cast<size_t>(count - 1)] != Impl::ref(to))
        return std::nullopt;
    std::vector<float> corners(static_cast<size_t>(kMaxPathPolys) * 3);
    int corner_count = 0;
    if (dtStatusFailed(m.query->findStraightPath(&from.point.x, &to.point.x, polys.data(), count,
                                                 corners.data(), nullptr, nullptr, &corner_count,
                                                 kMaxPathPolys)))
        return std::nullopt;
    std::vector<Vec3> path;
    path.reserve(static_cast<size_t>(corner_count));
    for (int i = 0; i < corner_count; ++i) path.push_back(vec(&corners[static_cast<size_t>(i) * 3]));
    return path;
}

WalkMeshInput Crowd::triangles() const {
    WalkMeshInput out;
    const dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh) return out;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[i];
            for (unsigned j = 0; j < detail.triCount; ++j) {
                const unsigned char* tri = &tile->detailTris[(detail.triBase + j) * 4];
                int base = static_cast<int>(out.vertices.size());
                for (int k = 0; k < 3; ++k)
                    out.vertices.push_back(
                        vec(tri[k] < poly.vertCount
                                ? &tile->verts[poly.verts[tri[k]] * 3]
                                : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3]));
                out.triangles.insert(out.triangles.end(), {base, base + 1, base + 2});
            }
        }
    }
    return out;
}

}  // namespace eh
