#pragma once
// Placeholder: the optional variant look of a collectable. The buildings'
// owner replaces it.

#include "game/buildings/components/LevelView.h"
#include "game/config/currencies/CurrencyAmount.h"

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>

namespace game {

class BuildingData;

class InteractiveObjectVariable : public engine::Component {
public:
    engine::ObjectRef<LevelView> levelView;
    CurrencyAmountPtr collectedCurrency;
    const BuildingData *requiredBuilding = nullptr;
    int32_t chance = 50; // percent

    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual bool IsActive() const { return false; }
};

} // namespace game
