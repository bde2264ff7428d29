#pragma once
// The template installer of the level scope (a settings asset of the scene
// "game"): one factory per configured template, each making a new copy of
// its template on every request. The boot registers nothing.

#include "engine/di/Scope.h"
#include "engine/scene/Asset.h"

namespace engine {
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

class GamePrefabsInstaller final : public engine::Asset, public engine::IInstaller {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void InstallBindings(engine::Scope &scope) override;

    // Configured templates.
    const engine::Template *targetCameraView = nullptr;
    const engine::Template *lootAnimation = nullptr;
    const engine::Template *targetIndicator = nullptr;
    const engine::Template *targetIndicatorUnlock = nullptr;
    const engine::Template *attackSquadFormation = nullptr;
    const engine::Template *prototypeSquadFormation = nullptr;

private:
    void BindPrefabs(engine::Scope &scope);
};

} // namespace game
