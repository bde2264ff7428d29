/*
 * Turns the templates configured on this asset into factory bindings of the level scope.
 * InstallBindings stops early while the boot scene is active; otherwise BindPrefabs binds six
 * factories, five through BindTemplateFactory and the loot one by hand, because its factory takes
 * an injection callback where the others take the scope. The bound lambdas hold only a copied
 * template pointer and get their scope as an argument, so they do not depend on this installer
 * when they run.
 */
#include "game/core/composition/GamePrefabsInstaller.h"

#include "game/battle/formations/AttackSquadFormation.h"
#include "game/battle/formations/PrototypeSquadFormation.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/composition/SceneScopeKind.h"
#include "game/guidance/missions/TargetCameraView.h"
#include "game/guidance/missions/TargetIndicatorUnlockView.h"
#include "game/guidance/missions/TargetIndicatorView.h"

#include "engine/di/Injectors.h"
#include "engine/di/TemplateFactory.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

namespace game {
namespace {

constexpr const char *kOwner = "GamePrefabsInstaller";

// T must have a nested Factory that can be built from a template, the scene manager and a scope.
template <class T> void BindTemplateFactory(engine::Scope &scope, const engine::Template *prefab) {
    using Factory = typename T::Factory;
    scope.Bind<Factory>().FromMethod([prefab](engine::Scope &owner) {
        return std::make_unique<Factory>(prefab, owner.Resolve<engine::SceneManager>(), owner);
    });
}

} // namespace

void GamePrefabsInstaller::RegisterType(engine::TypeRegistry &registry) {
    using P = GamePrefabsInstaller;
    // A new template needs three edits: the member in the header, a Field here and a factory in
    // BindPrefabs.
    registry.Type<P>("GamePrefabsInstaller")
        .Field("targetCameraView", &P::targetCameraView)
        .Field("lootAnimation", &P::lootAnimation)
        .Field("targetIndicator", &P::targetIndicator)
        .Field("targetIndicatorUnlock", &P::targetIndicatorUnlock)
        .Field("attackSquadFormation", &P::attackSquadFormation)
        .Field("prototypeSquadFormation", &P::prototypeSquadFormation);
}

void GamePrefabsInstaller::InstallBindings(engine::Scope &scope) {
    engine::Log::Info(kOwner, "InstallBindings");
    // Leaving before BindPrefabs means that none of the six factories is bound in the boot scene.
    if (IsBootSceneActive(scope)) {
        engine::Log::Info(kOwner, "skip InstallBindings");
        return;
    }
    BindPrefabs(scope);
}

void GamePrefabsInstaller::BindPrefabs(engine::Scope &scope) {
    BindTemplateFactory<TargetCameraView>(scope, targetCameraView);
    const engine::Template *loot = lootAnimation;
    scope.Bind<LootAnimation::Factory>().FromMethod([loot](engine::Scope &owner) {
        // Each new item's components get their dependencies from the level scope.
        engine::Scope *level = &owner;
        // The callback keeps a raw pointer to the owning scope, so it must not be called after
        // that scope is gone.
        auto inject = [level](engine::SceneObject &made) {
            for (engine::Component *component : made.GetComponentsInChildren<engine::Component>(true))
                engine::Injectors::Shared().Inject(*level, *component);
        };
        return std::make_unique<LootAnimation::Factory>(loot, owner.Resolve<engine::SceneManager>(), inject);
    });
    BindTemplateFactory<TargetIndicatorView>(scope, targetIndicator);
    BindTemplateFactory<TargetIndicatorUnlockView>(scope, targetIndicatorUnlock);
    BindTemplateFactory<AttackSquadFormation>(scope, attackSquadFormation);
    BindTemplateFactory<PrototypeSquadFormation>(scope, prototypeSquadFormation);
}

} // namespace game
