#pragma once
// The town hall: standing in its zone opens its panel.

#include "game/buildings/zones/TriggerZone.h"
#include "game/core/ecs/ObjectComponent.h"
#include "game/screens/UiTownHallUpgradeView.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>

namespace game {

class OcTownHall : public ObjectComponent {
public:
    TriggerZone *ActivateTriggerZone() const { return activateTriggerZone.Get(); }
    bool ShowFakeItems() const { return showFakeItems; }
    int32_t TargetItemCount() const { return targetItemCount; }
    game::UiTownHallUpgradeView *UiTownHallUpgradeView() const { return uiTownHallUpgradeView.Get(); }

    engine::ObjectRef<TriggerZone> activateTriggerZone; // the zone of the panel
    bool showFakeItems = false;
    int32_t targetItemCount = 0;
    engine::ObjectRef<game::UiTownHallUpgradeView> uiTownHallUpgradeView;

protected:
    void Init() override;
};

} // namespace game
