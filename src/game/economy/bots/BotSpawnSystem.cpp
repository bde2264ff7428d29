/*
 * Drives one level check per building kind from two triggers. The level-start signal makes
 * CheckAll walk the kind's whole list, while Execute gives each wired building a subscription to
 * its own level changes. Both end in CheckLevel, so a derived system supplies only the record
 * test, the list and the check. Dispose ends the level-start subscription alone; the per-building
 * ones are tied to the lifetime of the view.
 */
#include "game/economy/bots/BotSpawnSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/ecs/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/signals/SignalBus.h"

namespace game {

BotSpawnSystem::BotSpawnSystem(std::unique_ptr<engine::Collector<GameEntity>> collector, engine::SignalBus &signalBus,
                               ICharactersController &charactersController, IBuildingsProvider &buildingsProvider)
    : ReactiveSystem(std::move(collector)), _charactersController(charactersController),
      _buildingsProvider(buildingsProvider), _signalBus(signalBus) {}

void BotSpawnSystem::Initialize() {
    _signalBus.GetStream<SignalLevelStart>().Subscribe([this] { CheckAll(); }).AddTo(_disposable);
}

void BotSpawnSystem::Dispose() {
    _disposable.Dispose();
}

bool BotSpawnSystem::Filter(GameEntity &entity) {
    return HasRecord(entity) && entity.hasBuildingView() && !entity.isDestroyed();
}

void BotSpawnSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities) {
        BuildingView *view = ViewOf(*entity);
        if (view == nullptr)
            continue;
        // Holds an EntityRef, not the raw pointer, because the level may change after the entity
        // is gone or marked destroyed. The new level is ignored: CheckLevel gets the entity alone.
        view->OnLevelChange()
            .Subscribe([this, ref = engine::EntityRef<GameEntity>(entity)](int32_t) {
                GameEntity *alive = ref.Get();
                if (alive != nullptr && !alive->isDestroyed())
                    CheckLevel(*alive);
            })
            .AddTo(view->Lifetime());
    }
}

void BotSpawnSystem::CheckAll() {
    // A check may spawn at once (a missing template answers synchronously): walk a copy.
    const IBuildingsProvider::EntityList buildings = Buildings();
    for (GameEntity *entity : buildings)
        CheckLevel(*entity);
}

BuildingView *BotSpawnSystem::ViewOf(GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

engine::Transform &BotSpawnSystem::SpawnPointOr(engine::Transform *point, BuildingView &building) {
    return point != nullptr ? *point : building.GetTransform();
}

} // namespace game
