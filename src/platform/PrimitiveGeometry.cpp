/*
 * Generates the vertex lists of the primitive shapes on the CPU, three vertices per triangle with
 * no index buffer. Round shapes are cut into equal steps around the Y axis, and flat parts are
 * added as quads or fans. Vertices are repeated wherever triangles meet, which lets a flat cap and
 * a curved side carry different normals along the same edge.
 */
#include "platform/PrimitiveGeometry.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace platform {
namespace {

// Each segment spans 15 degrees. Vertex counts grow with both values: the sphere alone takes 16 *
// 24 * 6 = 2304.
constexpr int kSegments = 24;
constexpr int kRings = 16;

using Mesh = std::vector<MeshVertex>;

// Corners go around the edge in order; the two triangles share the diagonal from a to c.
void Quad(Mesh &mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    mesh.insert(mesh.end(), {{a, normal}, {b, normal}, {c, normal}, {a, normal}, {c, normal}, {d, normal}});
}

// A segment equal to kSegments comes to a full turn, so the last slice closes onto the first
// without a special case.
glm::vec3 Around(int segment, float radius, float y) {
    const float angle = glm::two_pi<float>() * static_cast<float>(segment) / kSegments;
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

Mesh Box() {
    Mesh mesh;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 u(0.0f), v(0.0f);
            // The two in-plane axes follow cyclically: for axis 1 (Y), u runs along Z and v along
            // X. The corner order is the same for both signs, so lighting depends on the stored
            // normal and not on winding.
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const glm::vec3 c = n * h;
            Quad(mesh, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return mesh;
}

void Disc(Mesh &mesh, float radius, float y, float facing) {
    const glm::vec3 normal(0.0f, facing, 0.0f);
    const glm::vec3 centre(0.0f, y, 0.0f);
    for (int s = 0; s < kSegments; ++s) {
        mesh.insert(mesh.end(), {{centre, normal}, {Around(s, radius, y), normal}, {Around(s + 1, radius, y), normal}});
    }
}

Mesh Cylinder() {
    Mesh mesh;
    for (int s = 0; s < kSegments; ++s) {
        // Side normals point straight out and are shared by neighbouring slices, so the side
        // shades as a smooth curve while the caps stay flat.
        const glm::vec3 n0 = glm::normalize(Around(s, 1.0f, 0.0f));
        const glm::vec3 n1 = glm::normalize(Around(s + 1, 1.0f, 0.0f));
        const glm::vec3 a = Around(s, 0.5f, -1.0f), b = Around(s + 1, 0.5f, -1.0f);
        const glm::vec3 c = Around(s + 1, 0.5f, 1.0f), d = Around(s, 0.5f, 1.0f);
        mesh.insert(mesh.end(), {{a, n0}, {b, n1}, {c, n1}, {a, n0}, {c, n1}, {d, n0}});
    }
    Disc(mesh, 0.5f, 1.0f, 1.0f);
    Disc(mesh, 0.5f, -1.0f, -1.0f);
    return mesh;
}

Mesh Cone() {
    Mesh mesh;
    const glm::vec3 tip(0.0f, 1.0f, 0.0f);
    // The side's slope: radius 0.5 over height 1 tilts normals up by atan(0.5).
    const float up = 0.5f;
    for (int s = 0; s < kSegments; ++s) {
        const glm::vec3 a = Around(s, 0.5f, 0.0f), b = Around(s + 1, 0.5f, 0.0f);
        const glm::vec3 na = glm::normalize(Around(s, 1.0f, 0.0f) + glm::vec3(0, up, 0));
        const glm::vec3 nb = glm::normalize(Around(s + 1, 1.0f, 0.0f) + glm::vec3(0, up, 0));
        // The tip has no single normal, so each slice uses the average of its two base normals
        // there.
        mesh.insert(mesh.end(), {{a, na}, {b, nb}, {tip, glm::normalize(na + nb)}});
    }
    Disc(mesh, 0.5f, 0.0f, -1.0f);
    return mesh;
}

Mesh Sphere() {
    Mesh mesh;
    auto point = [](int ring, int segment) {
        // Ring 0 is the top pole and ring 16 the bottom one. In the first and last rows one
        // triangle of each quad shrinks to nothing, which draws no pixels.
        const float polar = glm::pi<float>() * static_cast<float>(ring) / kRings;
        const float azimuth = glm::two_pi<float>() * static_cast<float>(segment) / kSegments;
        return glm::vec3(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
    };
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // A point on the unit sphere is its own normal; halving it gives the position at
            // radius 0.5.
            mesh.insert(mesh.end(),
                        {{a * 0.5f, a}, {b * 0.5f, b}, {c * 0.5f, c}, {a * 0.5f, a}, {c * 0.5f, c}, {d * 0.5f, d}});
        }
    }
    return mesh;
}

Mesh Plane() {
    Mesh mesh;
    const float h = 5.0f;
    Quad(mesh, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
    return mesh;
}

} // namespace

std::vector<MeshVertex> BuildPrimitive(engine::PrimitiveType type) {
    switch (type) {
    case engine::PrimitiveType::Box:
        return Box();
    case engine::PrimitiveType::Cylinder:
        return Cylinder();
    case engine::PrimitiveType::Cone:
        return Cone();
    case engine::PrimitiveType::Sphere:
        return Sphere();
    case engine::PrimitiveType::Plane:
        return Plane();
    }
    // Reached only by a value outside the listed types, which gets a box.
    return Box();
}

} // namespace platform
