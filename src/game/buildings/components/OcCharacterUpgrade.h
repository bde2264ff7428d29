#pragma once
// The building whose panel upgrades the leader's stats.

#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/ObjectComponent.h"
#include "game/screens/upgrades/UiCharUpgradeView.h"

#include "engine/scene/ObjectRef.h"

namespace game {

class OcCharacterUpgrade : public ObjectComponent {
public:
    TriggerZone *ActivateTriggerZone() const { return activateTriggerZone.Get(); }
    game::UiCharUpgradeView *UiCharUpgradeView() const { return uiCharUpgradeView.Get(); }

    engine::ObjectRef<TriggerZone> activateTriggerZone; // the zone of the panel
    engine::ObjectRef<game::UiCharUpgradeView> uiCharUpgradeView;

protected:
    void Init() override;
};

} // namespace game
