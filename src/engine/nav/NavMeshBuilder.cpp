/*
 * Turns boxes, planes, meshes and volumes into a one-tile Detour mesh. Build checks the settings,
 * has Triangulate collect triangles tagged with Recast areas, and voxelises them into a height
 * field. That field is filtered, painted by the volumes, eroded and split into regions, then
 * traced into contours, polygons and a detail mesh. Each step reads what earlier ones made, so
 * their order matters. Areas are shifted by one during the bake and shifted back before the Detour
 * data is made. A failed step returns null data with a reason.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Recast keeps 0 for "no area", so our area a is stored as a + 1 while baking.
unsigned char ToRecastArea(int area) {
    // Build gives each polygon an unsigned short of flags with one bit per area, so only 0 to 15
    // can be told apart; an area outside that range bakes as not walkable.
    if (area < 0 || area == NavAreas::kNotWalkable || area >= 16) {
        return RC_NULL_AREA;
    }
    return static_cast<unsigned char>(area + 1);
}

glm::vec3 Apply(const glm::mat4 &m, glm::vec3 p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Appends to the caller's arrays: three new vertices per triangle, never shared, and one area, so
// areas[i] belongs to the three indices starting at 3 * i.
struct TriangleSink {
    std::vector<float> &vertices;
    std::vector<int> &triangles;
    std::vector<unsigned char> &areas;
    float minNormalY;

    int AddVertex(glm::vec3 p) {
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
        return static_cast<int>(vertices.size() / 3 - 1);
    }
    // Winds the triangle so Recast's normal points along `outward`, then marks its slope.
    void Add(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, int area) {
        glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, outward) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        float length = glm::length(n);
        // Drops triangles without surface, such as those with two equal corners, before the
        // division below. The negated test drops a NaN length as well.
        if (!(length > 0.0f)) {
            return;
        }
        int ia = AddVertex(a);
        int ib = AddVertex(b);
        int ic = AddVertex(c);
        triangles.insert(triangles.end(), {ia, ib, ic});
        // n.y / length is the cosine of the slope: 1 for a floor, 0 for a wall. With a 45 degree
        // limit it must exceed about 0.707. Steep triangles are still added, because they block
        // the space they occupy.
        areas.push_back(n.y / length > minNormalY ? ToRecastArea(area) : RC_NULL_AREA);
    }
};

// Makes two triangles for each of the six faces. The face's axis stays fixed while the other two
// run around the corners: for axis 1 (y), u is z and v is x.
void AddBox(TriangleSink &sink, const NavSource &source) {
    glm::vec3 h = source.size * 0.5f;
    glm::vec3 centre = Apply(source.transform, glm::vec3(0.0f));
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            int u = (axis + 1) % 3;
            int v = (axis + 2) % 3;
            glm::vec3 corner[4];
            const float su[4] = {-1, 1, 1, -1};
            const float sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0.0f);
                p[axis] = side * h[axis];
                p[u] = su[k] * h[u];
                p[v] = sv[k] * h[v];
                corner[k] = Apply(source.transform, p);
            }
            glm::vec3 faceCentre = (corner[0] + corner[2]) * 0.5f;
            // Taken from the transformed centre, so a face points outward even when the transform
            // mirrors the box and reverses its corner order.
            glm::vec3 outward = faceCentre - centre;
            sink.Add(corner[0], corner[1], corner[2], outward, source.area);
            sink.Add(corner[0], corner[2], corner[3], outward, source.area);
        }
    }
}

void AddPlane(TriangleSink &sink, const NavSource &source) {
    glm::vec3 h = source.size * 0.5f;
    glm::vec3 c[4] = {Apply(source.transform, {-h.x, 0, -h.z}), Apply(source.transform, {h.x, 0, -h.z}),
                      Apply(source.transform, {h.x, 0, h.z}), Apply(source.transform, {-h.x, 0, h.z})};
    // The zero w keeps the translation out of the direction. For an untransformed 2 by 2 plane the
    // first triangle's cross product is (0, -4, 0), so Add swaps two corners to make it face up. A
    // plane turned upside down faces down and is not walkable.
    glm::vec3 up = glm::vec3(source.transform * glm::vec4(0, 1, 0, 0));
    sink.Add(c[0], c[1], c[2], up, source.area);
    sink.Add(c[0], c[2], c[3], up, source.area);
}

void AddMesh(TriangleSink &sink, const NavSource &source) {
    // Indices after the last full triple are ignored: 8 indices give 2 triangles.
    size_t count = source.indices.size() / 3;
    for (size_t t = 0; t < count; ++t) {
        int idx[3] = {source.indices[t * 3], source.indices[t * 3 + 1], source.indices[t * 3 + 2]};
        bool valid = std::all_of(std::begin(idx), std::end(idx),
                                 [&](int i) { return i >= 0 && static_cast<size_t>(i) < source.vertices.size(); });
        // A bad index costs only its own triangle; the rest of the mesh still bakes.
        if (!valid) {
            continue;
        }
        glm::vec3 a = Apply(source.transform, source.vertices[static_cast<size_t>(idx[0])]);
        glm::vec3 b = Apply(source.transform, source.vertices[static_cast<size_t>(idx[1])]);
        glm::vec3 c = Apply(source.transform, source.vertices[static_cast<size_t>(idx[2])]);
        // A mesh keeps its own winding: its normal is whatever the triangle says.
        sink.Add(a, b, c, glm::cross(b - a, c - a), source.area);
    }
}

// The x-z outline of a box volume: the convex hull of its corners, counter-clockwise.
int VolumeOutline(const NavVolume &volume, float *out, float &hmin, float &hmax) {
    glm::vec2 pts[8];
    glm::vec3 h = volume.size * 0.5f;
    hmin = INFINITY;
    hmax = -INFINITY;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 gives +x, -y, +z. The height range spans all eight
        // corners, so a tilted box covers its whole x-z shadow between its lowest and highest
        // point, more than its exact inside.
        glm::vec3 p = Apply(volume.transform, {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
        pts[i] = {p.x, p.z};
        hmin = std::min(hmin, p.y);
        hmax = std::max(hmax, p.y);
    }
    std::sort(std::begin(pts), std::end(pts),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // A monotone chain over the sorted points: first the lower side from left to right, then the
    // upper side back. Popping on a zero cross product also removes doubles; an upright box has
    // each x-z corner twice and still ends with four points.
    glm::vec2 hull[16];
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = pts[i];
    }
    // Starts at 6 because point 7 already ends the first chain; `lower` keeps this loop from
    // popping points of that chain.
    for (int i = 6, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = pts[i];
    }
    // The walk closes on its first point, so the last entry is a repeat: a rectangle has k = 5 and
    // returns 4. A footprint without area returns fewer than 3, which Build skips.
    int count = std::max(0, k - 1);
    for (int i = 0; i < count; ++i) {
        out[i * 3] = hull[i].x;
        out[i * 3 + 1] = 0.0f;
        out[i * 3 + 2] = hull[i].y;
    }
    return count;
}

// Owns the intermediate Recast objects. Their free functions accept null, so a return at any step
// of Build releases just what exists by then.
struct RecastScratch {
    rcHeightfield *solid = nullptr;
    rcCompactHeightfield *chf = nullptr;
    rcContourSet *cset = nullptr;
    rcPolyMesh *pmesh = nullptr;
    rcPolyMeshDetail *dmesh = nullptr;
    ~RecastScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

rcConfig MakeConfig(const NavBuildSettings &s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so whole cells never promise the agent
    // more room or reach than it has. A radius of 0.5 with cells of 0.3 becomes 2 cells; a climb
    // of 0.4 with a cell height of 0.25 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = s.minRegionArea;
    cfg.mergeRegionArea = s.mergeRegionArea;
    // Detour accepts no polygon with more than DT_VERTS_PER_POLYGON corners, and fewer than 3 make
    // none.
    cfg.maxVertsPerPoly = std::clamp(s.maxVertsPerPoly, 3, DT_VERTS_PER_POLYGON);
    // The setting counts cells, the result is a world distance; 0 turns off the extra height
    // samples.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    return cfg;
}

bool ValidSettings(const NavBuildSettings &s) {
    // MakeConfig divides by both cell sizes, so this check must come first. NaN fails the
    // comparisons, and one infinite term makes the whole sum infinite.
    return s.cellSize > 0.0f && s.cellHeight > 0.0f && s.agentHeight > 0.0f && s.agentRadius >= 0.0f &&
           s.agentClimb >= 0.0f && std::isfinite(s.cellSize + s.cellHeight + s.agentHeight + s.agentRadius);
}

} // namespace

NavMeshData::NavMeshData(dtNavMesh *mesh, int polyCount) : _mesh(mesh), _polyCount(polyCount) {}

NavMeshData::~NavMeshData() {
    dtFreeNavMesh(_mesh);
}

void NavMeshBuilder::Triangulate(const NavGeometry &geometry, float maxSlopeDegrees, std::vector<float> &vertices,
                                 std::vector<int> &triangles, std::vector<unsigned char> &areas) {
    // The cosine falls as the slope grows, so a higher limit gives a smaller minNormalY.
    TriangleSink sink{vertices, triangles, areas, std::cos(glm::radians(maxSlopeDegrees))};
    for (const NavSource &source : geometry.sources) {
        switch (source.kind) {
        case NavSourceKind::Box:
            AddBox(sink, source);
            break;
        case NavSourceKind::Plane:
            AddPlane(sink, source);
            break;
        case NavSourceKind::Mesh:
            AddMesh(sink, source);
            break;
        }
    }
}

NavBuildResult NavMeshBuilder::Build(const NavBuildInput &input) {
    const NavBuildSettings &settings = input.settings;
    if (!ValidSettings(settings)) {
        return {nullptr, "invalid bake settings"};
    }
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    Triangulate(input.geometry, settings.agentSlope, verts, tris, areas);
    // Volumes only repaint existing ground, so a snapshot holding nothing but volumes ends here.
    if (tris.empty()) {
        return {nullptr, "no geometry to bake"};
    }
    // An infinite coordinate can get through the length test in Add, and would spoil the bounds
    // and the grid size computed from them.
    if (!std::all_of(verts.begin(), verts.end(), [](float v) { return std::isfinite(v); })) {
        return {nullptr, "non-finite geometry"};
    }
    rcConfig cfg = MakeConfig(settings);
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastScratch s;
    s.solid = rcAllocHeightfield();
    if (!s.solid || !rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return {nullptr, "could not create the height field"};
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *s.solid,
                              cfg.walkableClimb)) {
        return {nullptr, "could not rasterise the triangles"};
    }
    // This filter makes low obstacles walkable when the agent can step onto them. It goes first so
    // that the next two can still rule out spans at ledges or under low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.solid);

    s.chf = rcAllocCompactHeightfield();
    if (!s.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.chf)) {
        return {nullptr, "could not build the compact height field"};
    }
    // The compact field replaces this one, so its memory is returned early. Without the null, the
    // destructor of RecastScratch would free it twice.
    rcFreeHeightField(s.solid);
    s.solid = nullptr;
    // Volumes are painted before erosion, so cut-outs keep an agent radius of clearance.
    for (const NavVolume &volume : input.geometry.volumes) {
        float outline[16 * 3];
        float hmin = 0.0f;
        float hmax = 0.0f;
        int count = VolumeOutline(volume, outline, hmin, hmax);
        if (count >= 3 && std::isfinite(hmin) && std::isfinite(hmax)) {
            // Recast leaves cells alone that are already not walkable, so a volume cannot open up
            // steep ground. Where volumes overlap, the later one repaints the earlier, except in
            // cells already cut out.
            rcMarkConvexPolyArea(&ctx, outline, count, hmin, hmax, ToRecastArea(volume.area), *s.chf);
        }
    }
    // Erosion runs before the distance field, and the regions grow from that field, so no region
    // reaches into the agent's clearance. The 0 is the border size: there is one tile and no
    // neighbour to match.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.chf) || !rcBuildDistanceField(&ctx, *s.chf) ||
        !rcBuildRegions(&ctx, *s.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return {nullptr, "could not build regions"};
    }
    s.cset = rcAllocContourSet();
    if (!s.cset || !rcBuildContours(&ctx, *s.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.cset)) {
        return {nullptr, "could not build contours"};
    }
    s.pmesh = rcAllocPolyMesh();
    if (!s.pmesh || !rcBuildPolyMesh(&ctx, *s.cset, cfg.maxVertsPerPoly, *s.pmesh)) {
        return {nullptr, "could not build polygons"};
    }
    s.dmesh = rcAllocPolyMeshDetail();
    if (!s.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *s.pmesh, *s.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *s.dmesh)) {
        return {nullptr, "could not build the detail mesh"};
    }
    if (s.pmesh->npolys == 0) {
        return {nullptr, "no walkable polygons"};
    }
    for (int i = 0; i < s.pmesh->npolys; ++i) {
        // Undoes the shift of ToRecastArea: area 3 was baked as 4, returns to 3 and gets flag 1 <<
        // 3 = 8.
        int area = s.pmesh->areas[i] == RC_NULL_AREA ? NavAreas::kNotWalkable : s.pmesh->areas[i] - 1;
        s.pmesh->areas[i] = static_cast<unsigned char>(area);
        s.pmesh->flags[i] = static_cast<unsigned short>(NavAreas::MaskOf(area));
    }

    dtNavMeshCreateParams params{};
    params.verts = s.pmesh->verts;
    params.vertCount = s.pmesh->nverts;
    params.polys = s.pmesh->polys;
    params.polyAreas = s.pmesh->areas;
    params.polyFlags = s.pmesh->flags;
    params.polyCount = s.pmesh->npolys;
    params.nvp = s.pmesh->nvp;
    params.detailMeshes = s.dmesh->meshes;
    params.detailVerts = s.dmesh->verts;
    params.detailVertsCount = s.dmesh->nverts;
    params.detailTris = s.dmesh->tris;
    params.detailTriCount = s.dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg. The polygon vertices are
    // still in cells; bmin, cs and ch let Detour place them in the world.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, s.pmesh->bmin);
    rcVcopy(params.bmax, s.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char *navData = nullptr;
    int navDataSize = 0;
    // Copies the arrays into one block, so navData does not depend on the scratch objects freed on
    // return.
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
        return {nullptr, "could not create the Detour data (too many vertices?)"};
    }
    dtNavMesh *mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh frees navData along with itself, but only once init has
    // succeeded; until then the block belongs to this function.
    if (!mesh || dtStatusFailed(mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        dtFreeNavMesh(mesh);
        return {nullptr, "could not initialise the Detour mesh"};
    }
    return {std::make_unique<NavMeshData>(mesh, s.pmesh->npolys), {}};
}

} // namespace engine
