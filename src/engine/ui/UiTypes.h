#pragma once
// Registers the UI components, their enums and the font asset with the
// content type registry, so UI layouts can be authored in scenes and
// templates; and adds the loaders for sprites (.png, .jpg) and font files
// (.ttf, .otf, .ttc) to the resources.

namespace engine {

class Resources;
class TypeRegistry;

void RegisterUiTypes(TypeRegistry &registry);
void AddUiLoaders(Resources &resources);

} // namespace engine
