/*
 * Ties the level-up event of a barracks' view to the squad zone system. Entities gathered when
 * their production component is added pass Filter, and Execute then subscribes once for each that
 * still has a live view. The subscription outlasts the call and ends with the view's lifetime.
 */
#include "game/battle/barracks/ProductionCharacterAddedReactiveSystem.h"

#include "game/battle/barracks/IProduceZoneAddedReactiveSystem.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcProduce.h"
#include "game/buildings/components/OcProductionCharacter.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/GameMatcher.h"

namespace game {

ProductionCharacterAddedReactiveSystem::ProductionCharacterAddedReactiveSystem(
    GameContext &context, IProduceZoneAddedReactiveSystem &produceZones)
    : ReactiveSystem(context.CreateCollector({GameMatcher::ProductionCharacter().Added()})),
      _produceZones(produceZones) {}

bool ProductionCharacterAddedReactiveSystem::Filter(GameEntity &entity) {
    return entity.hasProductionCharacter() && entity.hasBuildingView() && !entity.isDestroyed();
}

void ProductionCharacterAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities) {
        BuildingView *view = entity->buildingView().BuildingView.Get();
        if (view == nullptr)
            continue;
        // The callback fires long after this loop, so it keeps a reference, not the raw pointer,
        // and looks up the data and the zone at each level-up; a null at any step leaves the zone
        // as it is.
        engine::EntityRef<GameEntity> ref(entity);
        view->OnLevelUp()
            .Subscribe([this, ref](int32_t) {
                GameEntity *barracks = ref.Get();
                const OcProductionCharacter *data =
                    barracks != nullptr ? barracks->productionCharacter().Data.Get() : nullptr;
                OcProduce *zone = data != nullptr ? data->ProduceZone() : nullptr;
                if (zone != nullptr && zone->Entity() != nullptr)
                    _produceZones.ShowSquadFormation(*zone->Entity());
            })
            .AddTo(view->Lifetime());
    }
}

} // namespace game
