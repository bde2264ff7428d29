#pragma once
// The composition root's platform bindings: what the application scope gets
// from the program around it before any game installer runs.

#include <memory>
#include <string>

namespace engine {
class Kernel;
class Scope;
class IPreferences;
} // namespace engine

namespace app {

struct PlatformServices {
    std::unique_ptr<engine::IPreferences> preferences;
    std::string dataDir;
};

// Binds the kernel, its clocks, the application signal bus with its declared
// signals and the platform services into `scope`.
void BindPlatform(engine::Scope& scope, engine::Kernel& kernel, PlatformServices& services);

} // namespace app
