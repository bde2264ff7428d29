#pragma once
// The building whose panel upgrades the units of the barracks it names.

#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/ObjectComponent.h"
#include "game/screens/UiUnitUpgradeView.h"

#include "engine/scene/ObjectRef.h"

#include <vector>

namespace game {

class OcProductionCharacter;

class OcUnitUpgrade : public ObjectComponent {
public:
    TriggerZone *ActivateTriggerZone() const { return activateTriggerZone.Get(); }
    const std::vector<engine::ObjectRef<OcProductionCharacter>> &ProductionCharacters() const {
        return ocProductionCharacters;
    }
    game::UiUnitUpgradeView *UiUnitUpgradeView() const { return uiUnitUpgradeView.Get(); }

    engine::ObjectRef<TriggerZone> activateTriggerZone; // the zone of the panel
    std::vector<engine::ObjectRef<OcProductionCharacter>> ocProductionCharacters;
    engine::ObjectRef<game::UiUnitUpgradeView> uiUnitUpgradeView;

protected:
    void Init() override;
};

} // namespace game
