#pragma once
// Bakes a navigation mesh from a geometry snapshot with Recast and Detour.
// It reads nothing but its input, so it may run on any thread.

#include "engine/nav/NavTypes.h"

#include <memory>
#include <string>

class dtNavMesh;

namespace engine {

// An owned Detour mesh, one tile, polygon area = our area, flags = 1 << area.
class NavMeshData {
public:
    explicit NavMeshData(dtNavMesh *mesh, int polyCount);
    ~NavMeshData();
    NavMeshData(const NavMeshData &) = delete;
    NavMeshData &operator=(const NavMeshData &) = delete;

    dtNavMesh *Mesh() const { return _mesh; }
    int PolyCount() const { return _polyCount; }

private:
    dtNavMesh *_mesh;
    int _polyCount;
};

struct NavBuildResult {
    std::unique_ptr<NavMeshData> data; // null when the bake failed
    std::string error;                 // why, when it failed
};

class NavMeshBuilder {
public:
    static NavBuildResult Build(const NavBuildInput &input);

    // The world-space triangles of the sources (three floats a vertex),
    // with a Recast area per triangle (0 where the slope is too steep).
    static void Triangulate(const NavGeometry &geometry, float maxSlopeDegrees, std::vector<float> &vertices,
                            std::vector<int> &triangles, std::vector<unsigned char> &areas);
};

} // namespace engine
