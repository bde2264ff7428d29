#pragma once
// The forge: the leader hands in a resource that strengthens new units.

#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

class OcForgeZone : public ObjectComponent {
public:
    TriggerZone *ResourceTriggerZone() const { return resourceTriggerZone.Get(); }
    engine::SceneObject *WorkIndicator() const { return workIndicator.Get(); }
    engine::Text *TextAmount() const { return textAmount.Get(); }
    const CurrencyAmountPtr &CurrencyRequired() const { return currencyRequired; }

    engine::ObjectRef<TriggerZone> resourceTriggerZone;   // where the leader hands the resource in
    engine::ObjectRef<engine::SceneObject> workIndicator; // shown while the forge works
    engine::ObjectRef<engine::Text> textAmount;
    CurrencyAmountPtr currencyRequired; // what the forge consumes
    CurrencyAmountPtr currencyCurrent;  // what it holds; set by the forge system

protected:
    void Init() override;
};

} // namespace game
