#pragma once
// A production building's zone: a building view that can be told to stop
// producing. The scene inventory lists every one of them.

#include "game/buildings/components/BuildingView.h"

namespace game {

class ProductionZone : public BuildingView, public ISceneSide<ProductionZone> {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    using BuildingView::BuildingView;

    bool CanProduce() const { return _canProduce; }
    void SetCanProduce(bool canProduce) { _canProduce = canProduce; }
    // A zone is never activated at start.
    virtual void ActivateStartBuilding(bool isActive) { (void)isActive; }

    ProductionZone *SceneSideOf() const override { return const_cast<ProductionZone *>(this); }

private:
    bool _canProduce = false;
};

} // namespace game
