#pragma once
// The variant look of a collectable world object: when it shows, the object
// yields its own currency instead of the usual one.

#include "game/buildings/components/LevelView.h"
#include "game/config/currencies/CurrencyAmount.h"

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>

namespace game {

class BuildingData;

class InteractiveObjectVariable : public engine::Component {
public:
    // Show and hide the variant look's object.
    virtual void Activate();
    virtual void Deactivate();
    // Whether the variant look's object is active in the hierarchy.
    virtual bool IsActive() const;

    game::LevelView *LevelView() const { return levelView.Get(); }
    const CurrencyAmountPtr &CollectedCurrency() const { return collectedCurrency; }
    const BuildingData *RequiredBuilding() const { return requiredBuilding; }
    int32_t Chance() const { return chance; }

    engine::ObjectRef<game::LevelView> levelView;
    CurrencyAmountPtr collectedCurrency;            // what the variant yields
    const BuildingData *requiredBuilding = nullptr; // none: the variant can always show
    int32_t chance = 50;                            // percent

protected:
    void OnCreate() override;

private:
    void SetLookActive(bool active);
};

} // namespace game
