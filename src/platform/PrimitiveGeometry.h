#pragma once
// Triangle lists of the mesh primitives in their local units (see
// engine/render/MeshRenderer.h), with outward normals.

#include "engine/render/MeshRenderer.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

std::vector<MeshVertex> BuildPrimitive(engine::PrimitiveType type);

} // namespace platform
