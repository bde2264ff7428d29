#pragma once
// Registers the animation content types (controllers and their rows,
// Animator, TimelinePlayer) with a type registry; the composition root calls
// it once at start-up.

namespace engine {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry &registry);

} // namespace engine
