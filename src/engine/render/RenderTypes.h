#pragma once
// Registers the render components (and their enums) so scenes and templates
// can author them: "MeshRenderer", "Light", "ParticleEmitter",
// "LineRenderer", "SpriteRenderer", "SplineMesh".

namespace engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry &registry);

} // namespace engine
