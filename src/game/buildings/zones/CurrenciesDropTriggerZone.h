#pragma once
// The cash-in zone: while the leader stands in it, everything he carries and
// everything he picks up flies to the resources panel.

#include "game/buildings/zones/TriggerZone.h"
#include "game/core/scenes/SceneObjectInjected.h"

#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ICharactersController;

class CurrenciesDropTriggerZone : public SceneObjectInjected {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void Construct(ICharactersController &charactersController);

    // Tries a drop.
    void ActivateTriggerZone();
    void DeactivateTriggerZone() {}

    engine::ObjectRef<TriggerZone> triggerZone;

protected:
    void OnDestroy() override;

private:
    void TryDrop();

    ICharactersController *_charactersController = nullptr;
    engine::CompositeDisposable _disposable;
};

} // namespace game
