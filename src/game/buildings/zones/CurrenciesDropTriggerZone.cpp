/*
 * Makes the leader drop his stack on two occasions: when the trigger zone is activated, and when
 * something joins his stack while the zone is active. Both paths end in TryDrop, which does
 * nothing without a leader or with an empty stack.
 */
#include "game/buildings/zones/CurrenciesDropTriggerZone.h"

#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZoneSubscription.h"
#include "game/characters/CharacterView.h"
#include "game/characters/ICharactersController.h"

#include "engine/di/Injectors.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void CurrenciesDropTriggerZone::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<CurrenciesDropTriggerZone>("CurrenciesDropTriggerZone")
        .Field("triggerZone", &CurrenciesDropTriggerZone::triggerZone);
    engine::Injectors::Shared().Register<CurrenciesDropTriggerZone>();
}

void CurrenciesDropTriggerZone::Construct(ICharactersController &charactersController) {
    _charactersController = &charactersController;
    if (TriggerZone *zone = triggerZone.Get()) {
        SubscribeZone(zone->OnActivate(), *zone, *this,
                      [](CurrenciesDropTriggerZone &self, engine::Collider *) { self.ActivateTriggerZone(); });
    }
    // Activation comes once per entry, so pickups made while he is already inside need this second
    // path. The zone is looked up again each time because it may be gone by then.
    _disposable.Add(_charactersController->OnStack().Subscribe([this](const CurrencyAmountPtr &) {
        TriggerZone *zone = triggerZone.Get();
        if (HasGameObject() && GameObject().ActiveInHierarchy() && zone != nullptr && zone->IsActive)
            TryDrop();
    }));
}

void CurrenciesDropTriggerZone::ActivateTriggerZone() {
    TryDrop();
}

void CurrenciesDropTriggerZone::TryDrop() {
    CharacterView *leader = _charactersController != nullptr ? _charactersController->PlayerMain() : nullptr;
    if (leader != nullptr && !leader->IsEmptyStack())
        leader->DropLoot();
}

void CurrenciesDropTriggerZone::OnDestroy() {
    // The stack subscription captures this directly, so it must end before the object is torn
    // down.
    _disposable.Dispose();
    SceneObjectInjected::OnDestroy();
}

} // namespace game
