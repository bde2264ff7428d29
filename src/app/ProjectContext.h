#pragma once
// Puts the application scope together: the settings assets, the
// application scope's template with its installers, and the UI development
// scene's scope when that entry is chosen.

#include <memory>

namespace engine {
class Scope;
class SceneObject;
} // namespace engine

namespace app {

struct PlatformServices;

// Reads the settings asset, the ads settings and the UI settings from
// content; a missing or broken file is logged and its defaults serve.
void LoadSettingsAssets(PlatformServices &services);

// Instantiates "Prefabs/ProjectContext" into its own scene and runs its
// installers into `scope`; false, logged, when the template is missing.
bool InstallProjectContext(engine::Scope &scope, PlatformServices &services);

// Builds the scope of a loaded UI development scene below `appScope`;
// null, logged, when the scene holds no installer or the build fails.
std::unique_ptr<engine::Scope> BuildUiDevelopScope(engine::Scope &appScope, PlatformServices &services);

} // namespace app
