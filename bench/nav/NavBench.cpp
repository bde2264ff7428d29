// Raw Recast/Detour beside our navigation layer on the same levels: bakes,
// crowd ticks and path queries. Our figures should stay within 10 % of raw,
// crowd ticks within 5 %.

#include "engine/nav/NavSteering.h"
#include "engine/nav/NavWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr float kTick = 1.0f / 30.0f;
// Five simulated seconds. At 3.5 units per second an agent covers at most 17.5 units, while the
// nearest start is about 28 from the goal, so every measured tick has the whole crowd walking.
constexpr int kTicksPerRun = 150;

// Turns two corners into a centre and a size: (-8, 0, -3) and (-2, 2, 3) give the centre (-5, 1,
// 0) and the size (6, 2, 6).
NavSource Box(glm::vec3 min, glm::vec3 max) {
    NavSource source;
    source.kind = NavSourceKind::Box;
    source.transform = glm::translate(glm::mat4(1.0f), (min + max) * 0.5f);
    source.size = max - min;
    return source;
}

NavSource Plane(float size) {
    NavSource source;
    source.kind = NavSourceKind::Plane;
    source.size = {size, 0.0f, size};
    return source;
}

// The two boxes stand between the starting places and the goal, so paths have corners to turn.
NavGeometry SmallLevel() {
    NavGeometry g;
    g.sources.push_back(Plane(40.0f));
    g.sources.push_back(Box({-8, 0, -3}, {-2, 2, 3}));
    g.sources.push_back(Box({4, 0, -9}, {8, 2, 1}));
    return g;
}

// 60 x 60 with 24 boxes, 6 by 4, on a regular grid.
NavGeometry LargeLevel() {
    NavGeometry g;
    g.sources.push_back(Plane(60.0f));
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Box (2, 1) covers x -5 to -2 and z -7 to -3. That leaves lanes of 7 units between
            // boxes along x and 10 along z.
            float x = -25.0f + static_cast<float>(i) * 10.0f;
            float z = -21.0f + static_cast<float>(j) * 14.0f;
            g.sources.push_back(Box({x, 0, z}, {x + 3, 2, z + 4}));
        }
    }
    return g;
}

// ---- raw Recast and Detour, the same settings and steps without our layer ----

struct RawMesh {
    // Owned here. Freeing the mesh also frees its tile data, because RawBake hands that over with
    // DT_TILE_FREE_DATA.
    dtNavMesh *mesh = nullptr;
    ~RawMesh() { dtFreeNavMesh(mesh); }
};

// Runs the Recast steps in their required order: voxels, filters, compact field, regions,
// contours, polygons, detail, and then the Detour tile. Each step reads the result of the one
// before, so none can be moved freely.
std::unique_ptr<RawMesh> RawBake(const std::vector<float> &verts, const std::vector<int> &tris) {
    // The same defaults with which the layer's surfaces are made in the benchmarks below.
    const NavBuildSettings s;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Lengths become whole cells. Height and radius round up so an agent never gets less room than
    // asked for, and climb rounds down so it never steps higher. With cells 0.2 high, a height of
    // 2.1 becomes 11 and a climb of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = s.minRegionArea;
    cfg.mergeRegionArea = s.mergeRegionArea;
    cfg.maxVertsPerPoly = s.maxVertsPerPoly;
    // Recast wants these two in world units, so the settings' multiples of a cell are scaled back.
    cfg.detailSampleDist = s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    // The bounds come from the vertices and the grid size from the bounds, so both must precede
    // the heightfield.
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // False turns off the context's logging and timers, which would add to the measured time.
    rcContext ctx(false);
    // Zero marks a triangle as not walkable; the call below changes only those that are flat
    // enough.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    rcHeightfield *solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb);
    // Low obstacles are made walkable first, if they can be stepped over. The next two filters
    // then remove ledges and places too low to stand in.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield *chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    // The compact field holds all that the later steps need from the voxels.
    rcFreeHeightField(solid);
    // Shrinks the floor by the agent's radius before regions are formed, so an agent's centre can
    // follow a polygon's edge without its body entering a wall.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // The region step grows its areas from these distances and cannot run without them.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet *cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh *pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail *dmesh = rcAllocPolyMeshDetail();
    // Takes heights from the compact field, which is why that field is freed only at the end.
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // Recast leaves the flags at 0, and Detour's default filter rejects a polygon with no flag
    // set, so without this every query would find nothing.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = 1;
    }
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts in `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree speeds up the nearest-polygon lookups that the crowd and the path queries make.
    params.buildBvTree = true;
    unsigned char *data = nullptr;
    int size = 0;
    // Copies the meshes into one block, so the Recast structures can be freed below.
    dtCreateNavMeshData(&params, &data, &size);
    auto raw = std::make_unique<RawMesh>();
    raw->mesh = dtAllocNavMesh();
    // The block now belongs to the mesh, so it is not freed here.
    raw->mesh->init(data, size, DT_TILE_FREE_DATA);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    return raw;
}

// The layer's own triangulation supplies the input, so both sides start from the same triangles.
// Its areas are not passed on, because RawBake marks them itself.
std::unique_ptr<RawMesh> RawBakeLevel(const NavGeometry &level) {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    NavMeshBuilder::Triangulate(level, NavBuildSettings{}.agentSlope, verts, tris, areas);
    return RawBake(verts, tris);
}

// Rows of five, 1 unit apart along x and 0.9 along z: agent 7 starts at (-15, 0, -13.1).
glm::vec3 Spawn(int i) {
    return {-17.0f + static_cast<float>(i % 5) * 1.0f, 0.0f, -14.0f + static_cast<float>(i / 5) * 0.9f};
}

const glm::vec3 kGoal{15.0f, 0.0f, 10.0f};
// How far the layer looks for the mesh around a new agent.
constexpr float kPlacementExtents[3] = {2, 4, 2};

void BM_RawBake(benchmark::State &state, NavGeometry (*level)()) {
    NavGeometry geometry = level();
    for (auto _ : state) {
        std::vector<float> verts;
        std::vector<int> tris;
        std::vector<unsigned char> areas;
        // Triangulated inside the loop, so its cost is part of the raw figure; only the making of
        // the level's description is left out.
        NavMeshBuilder::Triangulate(geometry, NavBuildSettings{}.agentSlope, verts, tris, areas);
        auto mesh = RawBake(verts, tris);
        benchmark::DoNotOptimize(mesh->mesh);
    }
}

void BM_LayerBake(benchmark::State &state, NavGeometry (*level)()) {
    NavWorld world{std::make_unique<ManualNavUpdateRunner>()};
    // Added once; each iteration then bakes the same surface again.
    NavSurfaceId surface = world.AddSurface(NavBuildSettings{}, [level] { return level(); });
    for (auto _ : state) {
        bool ok = world.Bake(surface);
        benchmark::DoNotOptimize(ok);
    }
}

// ---- crowds ----

struct RawCrowd {
    std::unique_ptr<RawMesh> mesh;
    dtCrowd *crowd = nullptr;
    dtNavMeshQuery *query = nullptr;
    // The crowd and the query use the mesh, so they are freed here, before the `mesh` member is
    // destroyed.
    ~RawCrowd() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
};

// The raw crowd steers as the layer steers an agent of the default priority,
// or the two crowds would walk different paths and the figures would not compare.
const int kDefaultBand = NavSteering::BandOf(NavAgentParams{}.priority);

// Every agent gets the same parameters and the same goal; only the starting places differ.
std::unique_ptr<RawCrowd> MakeRawCrowd(int agents) {
    auto raw = std::make_unique<RawCrowd>();
    raw->mesh = RawBakeLevel(SmallLevel());
    raw->query = dtAllocNavMeshQuery();
    raw->query->init(raw->mesh->mesh, 2048);
    raw->crowd = dtAllocCrowd();
    // Doubling gives 64 places for 50 agents and 256 for 200.
    int capacity = 64; // grown as the layer grows its crowds
    while (capacity < agents) {
        capacity *= 2;
    }
    // The second value is the largest agent radius the crowd allows for, and the agents below use
    // 0.4.
    raw->crowd->init(capacity, 0.5f, raw->mesh->mesh);
    // Stored in slot 0, which the agents use because their zeroed parameters leave the avoidance
    // type at 0.
    dtObstacleAvoidanceParams avoidance = NavSteering::AvoidanceFor(kDefaultBand);
    raw->crowd->setObstacleAvoidanceParams(0, &avoidance);
    const dtQueryFilter *filter = raw->crowd->getFilter(0);
    dtPolyRef goalRef = 0;
    float goal[3];
    // The goal is looked up once and shared, since each move request needs both a polygon and a
    // point on it.
    raw->query->findNearestPoly(&kGoal.x, kPlacementExtents, filter, &goalRef, goal);
    for (int i = 0; i < agents; ++i) {
        dtCrowdAgentParams ap{};
        ap.radius = 0.4f;
        ap.height = 2.0f;
        ap.maxAcceleration = 8.0f;
        ap.maxSpeed = 3.5f;
        // With a radius of 0.4 this looks 4.8 units around for neighbours; the range below comes
        // to 12.
        ap.collisionQueryRange = ap.radius * 12.0f;
        ap.pathOptimizationRange = ap.radius * 30.0f;
        // The separation weight set below works only with its flag given here.
        ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        ap.separationWeight = NavSteering::SeparationFor(kDefaultBand);
        // Snapped as the layer places agents: the crowd's own search is narrower.
        glm::vec3 p = Spawn(i);
        dtPolyRef ref = 0;
        float nearest[3];
        raw->query->findNearestPoly(&p.x, kPlacementExtents, filter, &ref, nearest);
        // Returns -1 when the crowd is full, which cannot happen here because the capacity is at
        // least the agent count.
        int idx = raw->crowd->addAgent(nearest, &ap);
        raw->crowd->requestMoveTarget(idx, goalRef, goal);
    }
    return raw;
}

void BM_RawCrowdTick(benchmark::State &state) {
    const int agents = static_cast<int>(state.range(0));
    auto raw = MakeRawCrowd(agents);
    int ticks = 0;
    for (auto _ : state) {
        // A fresh crowd replaces the old one before the agents can arrive and stand still, and the
        // clock is stopped while it is built.
        if (++ticks == kTicksPerRun) {
            state.PauseTiming();
            raw = MakeRawCrowd(agents);
            ticks = 0;
            state.ResumeTiming();
        }
        raw->crowd->update(kTick, nullptr);
    }
}

// Keeps the pose in plain fields, so a tick is timed without the cost of a scene object.
struct Body final : INavAgentBody {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 GetPosition() const override { return position; }
    void SetPosition(glm::vec3 p) override { position = p; }
    glm::quat GetRotation() const override { return rotation; }
    void SetRotation(glm::quat r) override { rotation = r; }
};

struct LayerCrowd {
    NavWorld world{std::make_unique<ManualNavUpdateRunner>()};
    // Destroyed before the world, as members go in reverse order.
    std::vector<Body> bodies;
};

std::unique_ptr<LayerCrowd> MakeLayerCrowd(int agents) {
    auto layer = std::make_unique<LayerCrowd>();
    NavSurfaceId surface = layer->world.AddSurface(NavBuildSettings{}, [] { return SmallLevel(); });
    layer->world.Bake(surface);
    // Sized once, before the first agent is added. Growing it later would move the bodies that the
    // world was given by reference.
    layer->bodies.resize(static_cast<size_t>(agents));
    NavAgentParams params;
    // These three equal the raw crowd's radius, speed and acceleration. The priority stays at its
    // default, from which the raw crowd takes its steering.
    params.radius = 0.4f;
    params.speed = 3.5f;
    params.acceleration = 8.0f;
    for (int i = 0; i < agents; ++i) {
        Body &body = layer->bodies[static_cast<size_t>(i)];
        body.position = Spawn(i);
        NavAgentId id = layer->world.AddAgent(surface, params, body);
        layer->world.SetDestination(id, kGoal);
    }
    return layer;
}

void BM_LayerCrowdTick(benchmark::State &state) {
    const int agents = static_cast<int>(state.range(0));
    auto layer = MakeLayerCrowd(agents);
    int ticks = 0;
    for (auto _ : state) {
        // The same rhythm as the raw crowd, so both are measured over the same stretch of the
        // walk.
        if (++ticks == kTicksPerRun) {
            state.PauseTiming();
            layer = MakeLayerCrowd(agents);
            ticks = 0;
            state.ResumeTiming();
        }
        layer->world.Update(kTick);
    }
}

// ---- path queries ----

void BM_RawPath(benchmark::State &state) {
    auto mesh = RawBakeLevel(SmallLevel());
    dtNavMeshQuery *query = dtAllocNavMeshQuery();
    query->init(mesh->mesh, 2048);
    // The default filter excludes no area, to match kAllAreas in the layer's query.
    dtQueryFilter filter;
    const glm::vec3 from = Spawn(0);
    // Both results are capped at 256 entries, and a corner takes three floats.
    dtPolyRef polys[256];
    float straight[256 * 3];
    for (auto _ : state) {
        dtPolyRef startRef = 0;
        dtPolyRef endRef = 0;
        float start[3];
        float end[3];
        // The end points are looked up in every iteration, because the layer's call also starts
        // from plain positions.
        query->findNearestPoly(&from.x, kPlacementExtents, &filter, &startRef, start);
        query->findNearestPoly(&kGoal.x, kPlacementExtents, &filter, &endRef, end);
        int npolys = 0;
        query->findPath(startRef, endRef, start, end, &filter, polys, &npolys, 256);
        int ncorners = 0;
        // The two nulls leave out the corner flags and polygon references; only the points are
        // wanted.
        query->findStraightPath(start, end, polys, npolys, straight, nullptr, nullptr, &ncorners, 256);
        benchmark::DoNotOptimize(ncorners);
    }
    // Freed while the mesh it searches still exists.
    dtFreeNavMeshQuery(query);
}

void BM_LayerPath(benchmark::State &state) {
    NavWorld world{std::make_unique<ManualNavUpdateRunner>()};
    NavSurfaceId surface = world.AddSurface(NavBuildSettings{}, [] { return SmallLevel(); });
    world.Bake(surface);
    // Reused by all iterations, as a caller that keeps its path would do.
    NavPath path;
    const glm::vec3 from = Spawn(0);
    for (auto _ : state) {
        bool ok = world.CalculatePath(from, kGoal, NavAreas::kAllAreas, path);
        benchmark::DoNotOptimize(ok);
    }
}

} // namespace

// Raw and layer runs stand in pairs, so each figure appears next to the one it is compared with.
BENCHMARK_CAPTURE(BM_RawBake, small_40x40, SmallLevel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayerBake, small_40x40, SmallLevel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawBake, large_60x60, LargeLevel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayerBake, large_60x60, LargeLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCrowdTick)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerCrowdTick)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayerPath)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
