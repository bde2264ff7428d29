/*
 * Binds the names used in authored content to C++ types, enum values and member pointers. The
 * plain components are described right here, while the two spline classes register themselves. The
 * strings are independent of the identifiers: renaming a member leaves content working, renaming a
 * string does not.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SplineMesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SplineMorph.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Sprite.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry &registry) {
    // A shape added to PrimitiveType needs its own pair here before content can name it.
    registry.Enum<PrimitiveType>("PrimitiveType", {{"Box", PrimitiveType::Box},
                                                   {"Cylinder", PrimitiveType::Cylinder},
                                                   {"Cone", PrimitiveType::Cone},
                                                   {"Sphere", PrimitiveType::Sphere},
                                                   {"Plane", PrimitiveType::Plane}});
    registry.Type<MeshRenderer>("MeshRenderer")
        .Field("primitive", &MeshRenderer::primitive)
        .Field("color", &MeshRenderer::color);
    registry.Type<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambient", &Light::ambient);
    // Only the settings are bound; the playing flag and play count keep their defaults until
    // OnCreate, where playOnAwake decides whether Play is called.
    registry.Type<ParticleEmitter>("ParticleEmitter")
        .Field("rate", &ParticleEmitter::rate)
        .Field("burst", &ParticleEmitter::burst)
        .Field("lifetime", &ParticleEmitter::lifetime)
        .Field("speed", &ParticleEmitter::speed)
        .Field("size", &ParticleEmitter::size)
        .Field("startColor", &ParticleEmitter::startColor)
        .Field("endColor", &ParticleEmitter::endColor)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("playOnAwake", &ParticleEmitter::playOnAwake);
    registry.Type<LineRenderer>("LineRenderer")
        .Field("points", &LineRenderer::points)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
    registry.Type<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size);
    // This call also registers SplineMeshKey, the element type of the two key lists, ahead of
    // SplineMesh itself.
    SplineMesh::RegisterType(registry);
    SplineMorph::RegisterType(registry);
}

} // namespace engine
