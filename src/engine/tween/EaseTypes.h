#pragma once
// Registers the easing names with the content type registry, so content can
// name eases ("OutQuad"). Safe to call from every module that needs them.

namespace engine {

class TypeRegistry;

void RegisterEaseType(TypeRegistry &registry);

} // namespace engine
